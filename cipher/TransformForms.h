#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cipher/ByteTable.h"
#include "cipher/CipherKey.h"

enum class TransformDirection {
    Encipher,
    Decipher
};

// The forms of one key's transform that the paths work from. Each gives
// exactly the bytes of the byte cipher; they differ only in what a
// processor can evaluate fast.

// Two source bytes at a time: entry w holds the results for both bytes of
// the 16-bit word w.
using PairTable = std::array<std::uint16_t, 1 << 16>;

std::shared_ptr<const PairTable> BuildPairTable(const ByteTable& table);

// After the halves of a byte are exchanged, every pass of the key (XOR a
// constant, then add one) is triangular: bit i of its result depends on
// bits 0..i of its input alone, and flips bit i by a function of bits
// 0..i-1. So does their composition, and so does its inverse. Bit 7 is
// then only ever flipped by the lower seven bits, and the whole transform
// reduces to
//
//   out = Swap(in) ^ entries[index & 0x7F]
//
// where index is Swap(in) when enciphering and in itself when deciphering:
// 128 entries, which a 16-byte shuffle reaches in eight rows.
struct TriangularTable {
    TransformDirection direction = TransformDirection::Encipher;
    std::array<std::uint8_t, 128> entries{};
};

// table is the byte table of the same direction.
TriangularTable BuildTriangularTable(const ByteTable& table, TransformDirection direction);

// The key's passes as they are applied to whole vectors:
//
//   enciphering   x = Swap(in) ^ first, then x = (x + add) ^ xor per step
//   deciphering   x = in ^ first, then x = (x + add) ^ xor per step, out = Swap(x)
//
// The last XOR of enciphering and the first of deciphering take in the
// final mask; an addend of zero (the terminating k[L]) is left out, so a
// key of L bytes costs 2L - 1 operations besides the exchange.
struct KeyPasses {
    // Each constant repeated across a 32-byte row: the vector path reads it
    // as one operand, without spreading it again for every block.
    using Row = std::array<std::uint8_t, 32>;
    struct Step {
        Row add;
        Row xorWith;
    };

    TransformDirection direction = TransformDirection::Encipher;
    Row first{};
    std::vector<Step> steps;
};

KeyPasses BuildKeyPasses(const CipherKey& key, TransformDirection direction);

std::uint8_t SwapHalves(std::uint8_t v);
