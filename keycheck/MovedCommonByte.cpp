#include "keycheck/MovedCommonByte.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "cipher/ByteCipher.h"

namespace {

// Fewer bytes than this say too little of how often each value occurs.
constexpr std::size_t kFewestBytes = 256;
// Text holds its spaces at one byte in six to eight, a binary its zeros
// more often; random bytes hold each value at one in 256.
constexpr std::size_t kCommonOneIn = 12;
// Where a file of its own keeps its most common byte.
constexpr std::array<std::uint8_t, 3> kCommonOfTheirOwn = {0x00, 0x20, 0xFF};

}  // namespace

bool CommonByteWasMoved(std::span<const std::uint8_t> enciphered, const CipherKey& key) {
    if (enciphered.size() < kFewestBytes) return false;
    std::array<std::size_t, 256> counts{};
    for (const std::uint8_t byte : enciphered) ++counts[byte];
    const auto most = std::max_element(counts.begin(), counts.end());
    if (*most * kCommonOneIn < enciphered.size()) return false;
    const auto common = DecipherByte(static_cast<std::uint8_t>(most - counts.begin()), key);
    return std::find(kCommonOfTheirOwn.begin(), kCommonOfTheirOwn.end(), common) == kCommonOfTheirOwn.end();
}
