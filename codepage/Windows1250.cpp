/*
 * Converts between UTF-8 and the single-byte Windows-1250 code page with one 128-entry table for
 * bytes 0x80 to 0xFF, while ASCII maps to itself. Encoding decodes each UTF-8 sequence with
 * DecodeUtf8 and finds its byte by a linear search of the table. Decoding indexes the table and
 * re-encodes the result with AppendUtf8. The in-place conversion wipes its output buffer before
 * use and on failure, and it reserves room up front so that bytes are appended without growing the
 * string.
 */
#include "codepage/Windows1250.h"

#include <array>
#include <cstdint>

#include "cipher/WipeMemory.h"

namespace {

// Zero marks an unassigned byte; it never matches a lookup, because ByteOf refuses NUL and answers
// every character below 0x80 before it searches.
constexpr char32_t kUndefined = 0;

// Code points of the bytes 0x80..0xFF; the lower half is ASCII.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x20AC,     kUndefined, 0x201A, kUndefined, 0x201E,     0x2026, 0x2020, 0x2021, kUndefined, 0x2030, 0x0160, 0x2039,
    0x015A,     0x0164,     0x017D, 0x0179,     kUndefined, 0x2018, 0x2019, 0x201C, 0x201D,     0x2022, 0x2013, 0x2014,
    kUndefined, 0x2122,     0x0161, 0x203A,     0x015B,     0x0165, 0x017E, 0x017A, 0x00A0,     0x02C7, 0x02D8, 0x0141,
    0x00A4,     0x0104,     0x00A6, 0x00A7,     0x00A8,     0x00A9, 0x015E, 0x00AB, 0x00AC,     0x00AD, 0x00AE, 0x017B,
    0x00B0,     0x00B1,     0x02DB, 0x0142,     0x00B4,     0x00B5, 0x00B6, 0x00B7, 0x00B8,     0x0105, 0x015F, 0x00BB,
    0x013D,     0x02DD,     0x013E, 0x017C,     0x0154,     0x00C1, 0x00C2, 0x0102, 0x00C4,     0x0139, 0x0106, 0x00C7,
    0x010C,     0x00C9,     0x0118, 0x00CB,     0x011A,     0x00CD, 0x00CE, 0x010E, 0x0110,     0x0143, 0x0147, 0x00D3,
    0x00D4,     0x0150,     0x00D6, 0x00D7,     0x0158,     0x016E, 0x00DA, 0x0170, 0x00DC,     0x00DD, 0x0162, 0x00DF,
    0x0155,     0x00E1,     0x00E2, 0x0103,     0x00E4,     0x013A, 0x0107, 0x00E7, 0x010D,     0x00E9, 0x0119, 0x00EB,
    0x011B,     0x00ED,     0x00EE, 0x010F,     0x0111,     0x0144, 0x0148, 0x00F3, 0x00F4,     0x0151, 0x00F6, 0x00F7,
    0x0159,     0x016F,     0x00FA, 0x0171,     0x00FC,     0x00FD, 0x0163, 0x02D9,
};

std::optional<std::uint8_t> ByteOf(char32_t character) {
    if (character == 0) return std::nullopt;
    if (character < 0x80) return static_cast<std::uint8_t>(character);
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        // Table index i is byte 0x80+i: U+20AC at index 0 gives 0x80, and U+0160 at index 10 gives
        // 0x8A.
        if (kUpperHalf[i] == character) return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

// Every byte the buffer holds, past its end too, and leaves it empty.
void WipeBytes(std::string& bytes) {
    // Resizing to the capacity makes the bytes past the old size reachable, so leftovers from
    // longer earlier contents are wiped as well.
    bytes.resize(bytes.capacity());
    WipeMemory(bytes.data(), bytes.size());
    bytes.clear();
}

}  // namespace

bool IsWindows1250Representable(char32_t character) {
    return ByteOf(character).has_value();
}

std::size_t DecodeUtf8(std::string_view text, char32_t& character) {
    if (text.empty()) return 0;
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        character = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // Example: C5 A1 gives (0x05 << 6) | 0x21 = 0x161, which is at least the 0x80 minimum, so
        // two bytes are used.
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of text is treated as malformed, so the loop never reads past
    // it.
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    character = value;
    return length;
}

void AppendUtf8(std::string& out, char32_t character) {
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        // Example: U+0161 is below 0x800 and gives 0xC0|0x05 and 0x80|0x21, that is C5 A1.
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

bool Utf8ToWindows1250(std::string_view utf8, std::string& bytes) {
    WipeBytes(bytes);
    // Room first, while it holds nothing: growing it later would free a
    // buffer that held a part of the key.
    bytes.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t character = 0;
        const std::size_t used = DecodeUtf8(utf8, character);
        // A malformed sequence (used 0) and a character with no byte both end the conversion; no
        // replacement byte is ever written.
        const std::optional<std::uint8_t> byte = used == 0 ? std::nullopt : ByteOf(character);
        if (!byte) {
            // The partial key is wiped, so a failed call leaves none of it behind in bytes.
            WipeBytes(bytes);
            return false;
        }
        bytes += static_cast<char>(*byte);
        utf8.remove_prefix(used);
    }
    return true;
}

std::optional<std::string> Utf8ToWindows1250(std::string_view utf8) {
    // Built where it is returned, so that no short text stays behind in
    // this frame's own string.
    std::optional<std::string> bytes(std::in_place);
    // On failure the in-place call has already wiped the string, so resetting the optional drops
    // an empty buffer.
    if (!Utf8ToWindows1250(utf8, *bytes)) bytes.reset();
    return bytes;
}

std::string Windows1250ToUtf8(std::string_view bytes) {
    std::string utf8;
    // Two bytes per input byte is only a first guess, since entries at U+0800 and above, such as
    // U+20AC, take three.
    utf8.reserve(bytes.size() * 2);
    for (const char raw : bytes) {
        const auto byte = static_cast<std::uint8_t>(raw);
        char32_t character = byte;
        if (byte >= 0x80) {
            character = kUpperHalf[byte - 0x80];
            // Undefined bytes become U+FFFD instead of failing, so any byte string decodes.
            if (character == kUndefined) character = 0xFFFD;
        }
        AppendUtf8(utf8, character);
    }
    return utf8;
}

std::size_t CountUtf8Characters(std::string_view utf8) {
    std::size_t count = 0;
    for (const char byte : utf8) {
        // Counts lead bytes only; on malformed input this is a count of byte patterns, not a
        // validated length.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    }
    return count;
}
