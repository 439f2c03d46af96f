#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Enough for the database's magic (it looks no further than a few KiB into a
// file) and for a text's statistics; little enough to cost no more than a
// read of a small file.
inline constexpr std::size_t KeyCheckHeadSize = std::size_t{64} << 10;

// The first bytes of a regular file, at most KeyCheckHeadSize; nullopt when
// it cannot be opened or read, or is no regular file.
std::optional<std::vector<std::uint8_t>> ReadFileHead(const char* path);
