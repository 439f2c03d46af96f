#pragma once

#include <cstdint>

#include "cipher/ByteTable.h"
#include "cipher/CipherKey.h"

// The keyed substitution of one byte. The enciphered form of a file is these
// bytes and nothing else: no header, no checksum, the same length, so the
// format can never change without breaking every file already written.
std::uint8_t EncipherByte(std::uint8_t b, const CipherKey& key);
std::uint8_t DecipherByte(std::uint8_t e, const CipherKey& key);

// table[v] == EncipherByte(v, key) / DecipherByte(v, key) for every v.
ByteTable BuildEncipherTable(const CipherKey& key);
ByteTable BuildDecipherTable(const CipherKey& key);
