#include <immintrin.h>

#include "cipher/BlockTransformPaths.h"

namespace {

constexpr std::size_t kWidth = 32;
constexpr int kRows = 16;  // one 16-entry shuffle table per high nibble

}  // namespace

// A byte shuffle looks up 16 entries and yields zero where the index has its
// top bit set. Row h is stored as row h XOR row h-1, and the index drops by
// 0x10 per row: a value with high nibble H keeps its top bit clear for rows
// 0..H of its half, so the XOR of what it picks telescopes to row H. Values
// below and above 0x80 run through separate halves and a blend picks.
__attribute__((target("avx2")))
void TransformAvx2(const ByteTable& table, const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    __m256i deltas[kRows];
    for (int row = 0; row < kRows; ++row) {
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data() + 16 * row));
        const bool startsHalf = row % 8 == 0;
        const __m128i previous =
            startsHalf ? _mm_setzero_si128()
                       : _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data() + 16 * (row - 1)));
        deltas[row] = _mm256_broadcastsi128_si256(_mm_xor_si128(current, previous));
    }
    const __m256i rowStep = _mm256_set1_epi8(0x10);
    const __m256i topBit = _mm256_set1_epi8(static_cast<char>(0x80));

    std::size_t i = 0;
    for (; i + kWidth <= size; i += kWidth) {
        const __m256i values = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        __m256i lowerIndex = values;
        __m256i upperIndex = _mm256_xor_si256(values, topBit);
        __m256i lower = _mm256_setzero_si256();
        __m256i upper = _mm256_setzero_si256();
        for (int row = 0; row < kRows / 2; ++row) {
            lower = _mm256_xor_si256(lower, _mm256_shuffle_epi8(deltas[row], lowerIndex));
            upper = _mm256_xor_si256(upper, _mm256_shuffle_epi8(deltas[row + kRows / 2], upperIndex));
            lowerIndex = _mm256_sub_epi8(lowerIndex, rowStep);
            upperIndex = _mm256_sub_epi8(upperIndex, rowStep);
        }
        const __m256i result = _mm256_blendv_epi8(lower, upper, values);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), result);
    }
    TransformScalar(table, in + i, out + i, size - i);
}
