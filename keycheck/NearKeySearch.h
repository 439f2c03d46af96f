#pragma once

// A mistyped key lies next to the right one. Where the typed key turns a
// head into nothing known, the keys the common typing mistakes come from are
// tried: when one of them turns it into text over enough bytes, or into a
// kind known by magic that chance does not meet, the typed key seems wrong.
// Which key that was is never told: it may be the right one.

#include <cstdint>
#include <span>
#include <string_view>

// keyBytes: the typed key in Windows-1250. textCounts: false where the typed
// key made a binary's zeros of the head's most common byte, which a near key
// that turns them into tabs or line breaks would make a column of blanks:
// no text, and no evidence of another key.
bool SomeNearKeyMakesSense(std::span<const std::uint8_t> enciphered, std::string_view keyBytes, bool textCounts = true);

// typedPlain: what the typed key made of the head, text by the text test,
// and not clean at the first look where it is longer than that.
// A near key moves a few byte values of a text: letters into other letters
// or into punctuation, newlines into form feeds, and what is left passes as
// text. Where the typed key's text is full of spots that text seldom has,
// the near keys are tried: when one of them makes text with hardly any, the
// typed key seems wrong. A clean text is never doubted, and a blemished one
// that no near key cleans stays as it is (encoded data, a font's outlines).
bool SomeNearKeyMakesFarCleanerText(std::span<const std::uint8_t> enciphered, std::span<const std::uint8_t> typedPlain,
                                    std::string_view keyBytes);

// How much of a text the first look takes in: most texts show there that
// they are clean (a near key's text has its spots all over).
inline constexpr std::size_t kFirstLookAtText = 1024;

// Whether text, the first look at a typed key's text, is too clean for a
// near key to have made it: then the near keys are not tried.
bool IsCleanAtFirstLook(std::span<const std::uint8_t> text);
