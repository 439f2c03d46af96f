#pragma once

// A mistyped key lies next to the right one. Where the typed key turns a
// head into nothing known, the keys the common typing mistakes come from are
// tried: when one of them turns it into text over enough bytes, or into a
// kind known by magic that chance does not meet, the typed key seems wrong.
// Which key that was is never told: it may be the right one.

#include <cstdint>
#include <span>
#include <string_view>

// keyBytes: the typed key in Windows-1250.
bool SomeNearKeyMakesSense(std::span<const std::uint8_t> enciphered, std::string_view keyBytes);
