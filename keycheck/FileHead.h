#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "cipher/SourceFile.h"

// Enough for the database's magic (it looks no further than a few KiB into a
// file) and for a text's statistics; little enough to cost no more than a
// read of a small file.
inline constexpr std::size_t KeyCheckHeadSize = std::size_t{64} << 10;

// The first bytes of a source file, at most size, read without moving its
// offset, so that the job that reads the same file next starts at its first
// byte; nullopt when it cannot be read. No more than the size the file had
// when it was opened is asked: a small file is read in one call, not in one
// and another that finds its end.
std::optional<std::vector<std::uint8_t>> ReadFileHead(const SourceFile& source, std::size_t size = KeyCheckHeadSize);
