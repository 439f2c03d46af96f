#pragma once

#include <cstdint>
#include <span>

#include "cipher/CipherKey.h"

// The transform is one substitution of the 256 byte values: a key changes
// which value each byte has, never how often a value occurs, nor where it
// stands. A text's most common byte is the space; a binary file's the zero,
// or the 0xFF of erased or padded space. A head in which one byte value is
// that common, but is none of those, is a text or a binary whose values a
// wrong key moved, even where the name promises nothing and no near key
// explains it. Random bytes and compressed data have no value that common.
//
// Counted on the enciphered head, which is no secret: the common byte the
// key would make of it is one byte deciphered, and nothing else is.
enum class CommonByte {
    None,        // no value is that common, or it is a field of records
    OfTheirOwn,  // the key makes it a space, a zero or 0xFF
    Blank,       // ... a zero or 0xFF: the head is a binary's
    Moved        // the key makes it something else
};

CommonByte CommonByteUnder(std::span<const std::uint8_t> enciphered, const CipherKey& key);

inline bool CommonByteWasMoved(std::span<const std::uint8_t> enciphered, const CipherKey& key) {
    return CommonByteUnder(enciphered, key) == CommonByte::Moved;
}
