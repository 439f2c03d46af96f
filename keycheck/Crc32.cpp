/*
 * Builds each of two 256-entry CRC-32 tables on first use and runs the byte-at-a-time table method
 * with them. The reflected form shifts right and inverts the value before and after. The
 * most-significant-bit-first form shifts left, takes its start value from the caller and does no
 * final inversion.
 */
#include "keycheck/Crc32.h"

#include <array>

namespace {

std::array<std::uint32_t, 256> ReflectedTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

std::array<std::uint32_t, 256> MsbTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n << 24;
        for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) != 0 ? (c << 1) ^ 0x04C11DB7u : c << 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = ReflectedTable();
    // Because the value is inverted on entry and on exit, an earlier result passed back as crc
    // carries the sum on over more bytes, and the default 0 becomes the usual all-ones start.
    crc = ~crc;
    for (const std::uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Crc32Msb(std::span<const std::uint8_t> bytes, std::uint32_t start) {
    static const std::array<std::uint32_t, 256> table = MsbTable();
    std::uint32_t crc = start;
    for (const std::uint8_t byte : bytes) crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    return crc;
}
