#pragma once

// The one codec between the program's UTF-8 text and Windows-1250 bytes.
// The cipher key is the typed text in this code page, one byte per
// character, so a key with accented letters gives the same bytes everywhere;
// the key field uses the same table to refuse what it cannot represent.

#include <optional>
#include <string>
#include <string_view>

// True when the code page has a byte for the character (NUL excluded: a key
// or a field text never holds one).
bool IsWindows1250Representable(char32_t character);

// Each character of the UTF-8 text as its single byte, written into bytes
// (what it held before is wiped). Nothing is replaced: malformed UTF-8 or a
// character outside the code page gives false, and bytes is wiped and empty.
// For a key: the bytes are made in the caller's buffer and nowhere else, so
// none is left in a frame that has ended; a buffer with room for the text
// is never reallocated.
bool Utf8ToWindows1250(std::string_view utf8, std::string& bytes);

// The same for text that is no secret; nullopt where the above gives false.
std::optional<std::string> Utf8ToWindows1250(std::string_view utf8);

// The bytes as UTF-8; the five bytes the code page leaves undefined become
// U+FFFD.
std::string Windows1250ToUtf8(std::string_view bytes);

// Decodes one UTF-8 sequence at the front of text; returns the number of
// bytes used, or 0 for a malformed or truncated sequence.
std::size_t DecodeUtf8(std::string_view text, char32_t& character);

// Characters of UTF-8 text, as a key's length is counted: every byte that
// starts one (continuation bytes start none).
std::size_t CountUtf8Characters(std::string_view utf8);

// Appends the UTF-8 form of the character.
void AppendUtf8(std::string& out, char32_t character);
