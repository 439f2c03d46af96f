#include "keycheck/MovedCommonByte.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>

#include "cipher/ByteCipher.h"

namespace {

// Fewer bytes than this say too little of how often each value occurs.
constexpr std::size_t kFewestBytes = 256;
// Text holds its spaces at one byte in six to eight, a binary its zeros
// more often; random bytes hold each value at one in 256.
constexpr std::size_t kCommonOneIn = 12;
// Records of fixed size (a float's exponent byte in measurement data, one
// in four or eight) keep a value at one or two places of each record
// whatever it is: where it stands so, it is a field of records, not a
// moved space. Text spreads its spaces over every place.
constexpr std::size_t kRecordSize = 8;
constexpr std::size_t kFieldPlaces = 2;
constexpr std::size_t kFieldShareInPercent = 90;

bool StandsInFieldsOfRecords(std::span<const std::uint8_t> enciphered, std::uint8_t value, std::size_t count) {
    std::array<std::size_t, kRecordSize> atPlace{};
    for (std::size_t i = 0; i < enciphered.size(); ++i) atPlace[i % kRecordSize] += enciphered[i] == value;
    std::sort(atPlace.begin(), atPlace.end(), std::greater<>());
    std::size_t inFields = 0;
    for (std::size_t place = 0; place < kFieldPlaces; ++place) inFields += atPlace[place];
    return inFields * 100 >= count * kFieldShareInPercent;
}

}  // namespace

CommonByte CommonByteUnder(std::span<const std::uint8_t> enciphered, const CipherKey& key) {
    if (enciphered.size() < kFewestBytes) return CommonByte::None;
    std::array<std::size_t, 256> counts{};
    for (const std::uint8_t byte : enciphered) ++counts[byte];
    const auto most = std::max_element(counts.begin(), counts.end());
    if (*most * kCommonOneIn < enciphered.size()) return CommonByte::None;
    const auto value = static_cast<std::uint8_t>(most - counts.begin());
    const std::uint8_t common = DecipherByte(value, key);
    if (common == 0x00 || common == 0xFF) return CommonByte::Blank;
    if (common == 0x20) return CommonByte::OfTheirOwn;
    return StandsInFieldsOfRecords(enciphered, value, *most) ? CommonByte::None : CommonByte::Moved;
}
