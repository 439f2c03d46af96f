#include "cipher/TransformForms.h"

namespace {

// Bit 3 inverted, then 0x06: the two last steps of enciphering in one.
constexpr std::uint8_t kFinalMask = 0x08 ^ 0x06;

KeyPasses::Row Repeated(std::uint8_t value) {
    KeyPasses::Row row;
    row.fill(value);
    return row;
}

std::uint8_t Negated(std::uint8_t v) {
    return static_cast<std::uint8_t>(-v);
}

}  // namespace

std::uint8_t SwapHalves(std::uint8_t v) {
    return static_cast<std::uint8_t>((v >> 4) | (v << 4));
}

// Each half of a word is looked up for itself, so the processor's byte
// order does not matter.
std::shared_ptr<const PairTable> BuildPairTable(const ByteTable& table) {
    auto pairs = std::make_shared_for_overwrite<PairTable>();
    for (unsigned high = 0; high < 256; ++high) {
        const unsigned highResult = unsigned{table[high]} << 8;
        for (unsigned low = 0; low < 256; ++low) {
            (*pairs)[high << 8 | low] = static_cast<std::uint16_t>(highResult | table[low]);
        }
    }
    return pairs;
}

// For an index z below 0x80 the lookup must give table[in] for the input in
// whose index is z, and Swap(in) ^ entry == table[in] fixes the entry.
TriangularTable BuildTriangularTable(const ByteTable& table, TransformDirection direction) {
    TriangularTable triangular;
    triangular.direction = direction;
    for (unsigned z = 0; z < triangular.entries.size(); ++z) {
        const auto index = static_cast<std::uint8_t>(z);
        const std::uint8_t in = direction == TransformDirection::Encipher ? SwapHalves(index) : index;
        triangular.entries[z] = table[in] ^ SwapHalves(in);
    }
    return triangular;
}

KeyPasses BuildKeyPasses(const CipherKey& key, TransformDirection direction) {
    const std::size_t length = key.Length();
    KeyPasses passes;
    passes.direction = direction;
    // Reserved whole: a step list that grew would free key bytes unwiped.
    passes.steps.reserve(length);
    if (length == 0) {
        passes.first = Repeated(kFinalMask);
        return passes;
    }
    if (direction == TransformDirection::Encipher) {
        // Pass j: XOR k[j], add k[j+1]. Regrouped as "add, then XOR" the
        // steps are (k[j], k[j]) for j = 1..L-1, and k[L] = 0 adds nothing.
        passes.first = Repeated(key.At(0));
        for (std::size_t j = 1; j < length; ++j) passes.steps.push_back({Repeated(key.At(j)), Repeated(key.At(j))});
        KeyPasses::Row& last = passes.steps.empty() ? passes.first : passes.steps.back().xorWith;
        last = Repeated(last[0] ^ kFinalMask);
    } else {
        // Undone in reverse: subtract k[j+1], XOR k[j], for j = L-1..0. The
        // first subtraction is of k[L] = 0, so the mask and k[L-1] merge.
        passes.first = Repeated(kFinalMask ^ key.At(length - 1));
        for (std::size_t j = length - 1; j-- > 0;) {
            passes.steps.push_back({Repeated(Negated(key.At(j + 1))), Repeated(key.At(j))});
        }
    }
    return passes;
}
