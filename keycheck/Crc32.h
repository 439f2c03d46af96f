#pragma once

#include <cstdint>
#include <span>

// The CRC-32 of zip, gzip and PNG (polynomial 0xEDB88320, reflected).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// The CRC-32 of MPEG tables and Ogg pages (0x04C11DB7, not reflected);
// start: 0xFFFFFFFF for MPEG, 0 for Ogg.
std::uint32_t Crc32Msb(std::span<const std::uint8_t> bytes, std::uint32_t start);
