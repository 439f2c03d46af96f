#pragma once

// One character of UTF-8 text, decoded where the text tests walk it: the
// letters of Greek, Cyrillic, Hebrew, Arabic and the accented Latin ones
// are two bytes, and those are decoded here without a call.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "codepage/Windows1250.h"

// Bytes as the characters they are read as.
inline std::string_view AsChars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The bytes the character at pos takes, 0 where it is malformed or cut off
// (as DecodeUtf8).
inline std::size_t DecodeUtf8At(std::string_view text, std::size_t pos, char32_t& character) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[pos + 1]);
        if ((next & 0xC0) != 0x80) return 0;
        character = static_cast<char32_t>((lead & 0x1F) << 6 | (next & 0x3F));
        return 2;
    }
    return DecodeUtf8(text.substr(pos), character);
}
