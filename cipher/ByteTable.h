#pragma once

#include <array>
#include <cstdint>

// The cipher is a fixed substitution for a given key, so one lookup table of
// its 256 results stands in for the per-byte passes over the key.
using ByteTable = std::array<std::uint8_t, 256>;
