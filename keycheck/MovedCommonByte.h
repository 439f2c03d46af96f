#pragma once

#include <cstdint>
#include <span>

#include "cipher/CipherKey.h"

// The transform is one substitution of the 256 byte values: a key changes
// which value each byte has, never how often a value occurs. A text's most
// common byte is the space; a binary file's the zero, or the 0xFF of erased
// or padded space. A head in which one byte value is that common, but is
// none of those, is a text or a binary whose values a wrong key moved,
// even where the name promises nothing and no near key explains it.
// Random bytes and compressed data have no value that common.
//
// Counted on the enciphered head, which is no secret: the common byte the
// key would make of it is one byte deciphered, and nothing else is.
bool CommonByteWasMoved(std::span<const std::uint8_t> enciphered, const CipherKey& key);
