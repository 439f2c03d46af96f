#include <immintrin.h>

#include <cstring>

#include "cipher/BlockTransformPaths.h"

namespace {

constexpr std::size_t kWidth = 32;
constexpr int kRows = 8;  // 16-entry rows of a 128-entry table

#define ZENFIL_AVX2 __attribute__((target("avx2")))

ZENFIL_AVX2 inline __m256i Load(const std::uint8_t* from) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

ZENFIL_AVX2 inline void Store(std::uint8_t* to, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), value);
}

// There is no byte shift: each 16-bit lane is shifted, and the masks drop
// what crossed over from the neighbouring byte.
ZENFIL_AVX2 inline __m256i SwapHalves(__m256i v) {
    const __m256i low = _mm256_set1_epi8(0x0F);
    const __m256i high = _mm256_set1_epi8(static_cast<char>(0xF0));
    return _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(v, 4), low),
                           _mm256_and_si256(_mm256_slli_epi16(v, 4), high));
}

// The tail of a block goes through a full vector in a local buffer, which
// touches no byte past the end of the block.
template <typename VectorStep>
ZENFIL_AVX2 void TransformTail(const std::uint8_t* in, std::uint8_t* out, std::size_t size, VectorStep step) {
    if (size == 0) return;
    std::uint8_t buffer[kWidth] = {};
    std::memcpy(buffer, in, size);
    Store(buffer, step(Load(buffer)));
    std::memcpy(out, buffer, size);
}

struct Rows {
    __m256i deltas[kRows];
};

// The table is two halves of four 16-entry rows, one for index bit 6
// clear and one for it set; both are looked up and a blend on bit 6 picks.
// Within a half, row r is stored as row r XOR row r-1, and the index drops
// by 0x10 per row. A shuffle yields zero where the index has its top bit
// set, so an index in row R picks from rows 0..R only, and what it picks
// telescopes to row R. Both halves share the four indices.
ZENFIL_AVX2 Rows TelescopedRows(const TriangularTable& triangular) {
    Rows rows;
    __m128i previous = _mm_setzero_si128();
    for (int row = 0; row < kRows; ++row) {
        if (row == kRows / 2) previous = _mm_setzero_si128();
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(triangular.entries.data() + 16 * row));
        rows.deltas[row] = _mm256_broadcastsi128_si256(_mm_xor_si128(current, previous));
        previous = current;
    }
    return rows;
}

// Looks up entry (index & 0x7F); bit 7 of index is ignored.
ZENFIL_AVX2 inline __m256i Lookup(const Rows& rows, __m256i index) {
    const __m256i rowStep = _mm256_set1_epi8(0x10);
    __m256i inHalf = _mm256_and_si256(index, _mm256_set1_epi8(0x3F));
    __m256i lower = _mm256_shuffle_epi8(rows.deltas[0], inHalf);
    __m256i upper = _mm256_shuffle_epi8(rows.deltas[kRows / 2], inHalf);
#pragma GCC unroll 4
    for (int row = 1; row < kRows / 2; ++row) {
        inHalf = _mm256_sub_epi8(inHalf, rowStep);
        lower = _mm256_xor_si256(lower, _mm256_shuffle_epi8(rows.deltas[row], inHalf));
        upper = _mm256_xor_si256(upper, _mm256_shuffle_epi8(rows.deltas[kRows / 2 + row], inHalf));
    }
    // Doubling each byte moves bit 6 to bit 7, the bit a blend reads.
    return _mm256_blendv_epi8(lower, upper, _mm256_add_epi8(index, index));
}

template <TransformDirection direction>
ZENFIL_AVX2 void TransformTriangular(const TriangularTable& triangular, const std::uint8_t* in, std::uint8_t* out,
                                     std::size_t size) {
    const Rows rows = TelescopedRows(triangular);
    const auto step = [&rows](__m256i values) ZENFIL_AVX2 {
        const __m256i swapped = SwapHalves(values);
        const __m256i index = direction == TransformDirection::Encipher ? swapped : values;
        return _mm256_xor_si256(swapped, Lookup(rows, index));
    };
    std::size_t i = 0;
    for (; i + 2 * kWidth <= size; i += 2 * kWidth) {
        const __m256i first = Load(in + i);
        const __m256i second = Load(in + i + kWidth);
        Store(out + i, step(first));
        Store(out + i + kWidth, step(second));
    }
    for (; i + kWidth <= size; i += kWidth) Store(out + i, step(Load(in + i)));
    TransformTail(in + i, out + i, size - i, step);
}

ZENFIL_AVX2 inline __m256i LoadRow(const KeyPasses::Row& row) {
    return Load(row.data());
}

// Several vectors go through each step together, so that the step's two
// constants are loaded once for all of them and the vectors' chains overlap.
template <TransformDirection direction, int count>
ZENFIL_AVX2 inline void ApplyPasses(const KeyPasses& passes, __m256i (&v)[count]) {
    const __m256i first = LoadRow(passes.first);
#pragma GCC unroll 8
    for (__m256i& x : v) {
        if constexpr (direction == TransformDirection::Encipher) x = SwapHalves(x);
        x = _mm256_xor_si256(x, first);
    }
    for (const KeyPasses::Step& passStep : passes.steps) {
        const __m256i add = LoadRow(passStep.add);
        const __m256i xorWith = LoadRow(passStep.xorWith);
#pragma GCC unroll 8
        for (__m256i& x : v) x = _mm256_xor_si256(_mm256_add_epi8(x, add), xorWith);
    }
    if constexpr (direction == TransformDirection::Decipher) {
#pragma GCC unroll 8
        for (__m256i& x : v) x = SwapHalves(x);
    }
}

template <TransformDirection direction>
ZENFIL_AVX2 void TransformPasses(const KeyPasses& passes, const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    constexpr int kTogether = 4;
    std::size_t i = 0;
    for (; i + kTogether * kWidth <= size; i += kTogether * kWidth) {
        __m256i v[kTogether];
#pragma GCC unroll 8
        for (int k = 0; k < kTogether; ++k) v[k] = Load(in + i + k * kWidth);
        ApplyPasses<direction>(passes, v);
#pragma GCC unroll 8
        for (int k = 0; k < kTogether; ++k) Store(out + i + k * kWidth, v[k]);
    }
    const auto step = [&passes](__m256i values) ZENFIL_AVX2 {
        __m256i v[1] = {values};
        ApplyPasses<direction>(passes, v);
        return v[0];
    };
    for (; i + kWidth <= size; i += kWidth) Store(out + i, step(Load(in + i)));
    TransformTail(in + i, out + i, size - i, step);
}

}  // namespace

void TransformAvx2Triangular(const TriangularTable& triangular, const std::uint8_t* in, std::uint8_t* out,
                             std::size_t size) {
    if (triangular.direction == TransformDirection::Encipher) {
        TransformTriangular<TransformDirection::Encipher>(triangular, in, out, size);
    } else {
        TransformTriangular<TransformDirection::Decipher>(triangular, in, out, size);
    }
}

void TransformAvx2Passes(const KeyPasses& passes, const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    if (passes.direction == TransformDirection::Encipher) {
        TransformPasses<TransformDirection::Encipher>(passes, in, out, size);
    } else {
        TransformPasses<TransformDirection::Decipher>(passes, in, out, size);
    }
}
