/*
 * Reads 16- and 32-bit integers in either byte order at an offset in a byte span, and compares a
 * span's bytes with a literal string. The integer readers check no bounds, so the caller must know
 * that the bytes up to at + 1 or at + 3 are inside the span.
 */
#pragma once

// Fields of binary formats read from deciphered bytes; the caller makes
// sure they are there.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

inline std::uint16_t BigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

inline std::uint32_t LittleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at + 3]} << 24 | std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 1]} << 8 |
           bytes[at];
}

inline std::uint16_t LittleEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at + 1] << 8 | bytes[at]);
}

inline bool StartsWithBytes(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view wanted) {
    // The only bounds check here: a span that ends before the whole of wanted gives false instead
    // of a read past its end.
    if (bytes.size() < at + wanted.size()) return false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (bytes[at + i] != static_cast<std::uint8_t>(wanted[i])) return false;
    }
    return true;
}
