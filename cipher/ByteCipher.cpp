#include "cipher/ByteCipher.h"

namespace {

// Bit 3 inverted, then 0x06: the two last steps of the transform in one.
constexpr std::uint8_t kFinalMask = 0x08 ^ 0x06;

std::uint8_t SwapNibbles(std::uint8_t v) {
    return static_cast<std::uint8_t>((v >> 4) | (v << 4));
}

}  // namespace

std::uint8_t EncipherByte(std::uint8_t b, const CipherKey& key) {
    std::uint8_t x = SwapNibbles(b);
    // The key is not cyclic: the last pass adds the terminating zero k[L].
    for (std::size_t j = 0; j < key.Length(); ++j) {
        x ^= key.At(j);
        x = static_cast<std::uint8_t>(x + key.At(j + 1));
    }
    return x ^ kFinalMask;
}

std::uint8_t DecipherByte(std::uint8_t e, const CipherKey& key) {
    std::uint8_t x = e ^ kFinalMask;
    for (std::size_t j = key.Length(); j-- > 0;) {
        x = static_cast<std::uint8_t>(x - key.At(j + 1));
        x ^= key.At(j);
    }
    return SwapNibbles(x);
}

// Pass by pass over all 256 values at once rather than value by value over
// the key: the same steps, in an order the compiler turns into vector code,
// so a table costs little beside a small file's job (and the key check's
// table, built for every file).
ByteTable BuildEncipherTable(const CipherKey& key) {
    ByteTable table{};
    for (unsigned v = 0; v < table.size(); ++v) table[v] = SwapNibbles(static_cast<std::uint8_t>(v));
    for (std::size_t j = 0; j < key.Length(); ++j) {
        const std::uint8_t xored = key.At(j);
        const std::uint8_t added = key.At(j + 1);
        for (std::uint8_t& x : table) x = static_cast<std::uint8_t>((x ^ xored) + added);
    }
    for (std::uint8_t& x : table) x ^= kFinalMask;
    return table;
}

ByteTable BuildDecipherTable(const CipherKey& key) {
    ByteTable table{};
    for (unsigned v = 0; v < table.size(); ++v) table[v] = static_cast<std::uint8_t>(v ^ kFinalMask);
    for (std::size_t j = key.Length(); j-- > 0;) {
        const std::uint8_t added = key.At(j + 1);
        const std::uint8_t xored = key.At(j);
        for (std::uint8_t& x : table) x = static_cast<std::uint8_t>((x - added) ^ xored);
    }
    for (std::uint8_t& x : table) x = SwapNibbles(x);
    return table;
}
