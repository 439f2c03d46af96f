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

ByteTable BuildEncipherTable(const CipherKey& key) {
    ByteTable table{};
    for (unsigned v = 0; v < table.size(); ++v) table[v] = EncipherByte(static_cast<std::uint8_t>(v), key);
    return table;
}

ByteTable BuildDecipherTable(const CipherKey& key) {
    ByteTable table{};
    for (unsigned v = 0; v < table.size(); ++v) table[v] = DecipherByte(static_cast<std::uint8_t>(v), key);
    return table;
}
