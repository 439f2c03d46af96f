#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "SourceFile.h"  // cipher/posix or cipher/windows

// Enough for the database's magic (it looks no further than a few KiB into a
// file) and for a text's statistics; little enough to cost no more than a
// read of a small file.
inline constexpr std::size_t KeyCheckHeadSize = std::size_t{64} << 10;

// The first bytes of a source file, at most size, asking no more than the
// size it had when it was opened: a small file is read in one call, not in
// one and another that finds its end. The job rewinds before it reads the
// same file. nullopt when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileHead(const SourceFile& source, std::size_t size = KeyCheckHeadSize);
