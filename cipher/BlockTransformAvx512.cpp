#include <immintrin.h>

#include "cipher/BlockTransformPaths.h"

namespace {

constexpr std::size_t kWidth = 64;

struct TableQuarters {
    __m512i q0, q1, q2, q3;
};

__attribute__((target("avx512vbmi,avx512bw,avx512f"))) inline __m512i Lookup(const TableQuarters& table,
                                                                             __m512i values) {
    const __m512i lower = _mm512_permutex2var_epi8(table.q0, values, table.q1);
    const __m512i upper = _mm512_permutex2var_epi8(table.q2, values, table.q3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(values), lower, upper);
}

}  // namespace

// Two-source byte permutes reach 128 table entries each: one covers the
// values below 0x80, one those above, and the top bit of the value picks.
__attribute__((target("avx512vbmi,avx512bw,avx512f"))) void TransformAvx512Vbmi(const ByteTable& table,
                                                                                const std::uint8_t* in,
                                                                                std::uint8_t* out, std::size_t size) {
    const TableQuarters quarters{
        _mm512_loadu_si512(table.data()),
        _mm512_loadu_si512(table.data() + kWidth),
        _mm512_loadu_si512(table.data() + 2 * kWidth),
        _mm512_loadu_si512(table.data() + 3 * kWidth),
    };

    std::size_t i = 0;
    for (; i + 2 * kWidth <= size; i += 2 * kWidth) {
        const __m512i first = _mm512_loadu_si512(in + i);
        const __m512i second = _mm512_loadu_si512(in + i + kWidth);
        _mm512_storeu_si512(out + i, Lookup(quarters, first));
        _mm512_storeu_si512(out + i + kWidth, Lookup(quarters, second));
    }
    // The tail goes through masked loads and stores, which touch no byte past
    // the end of the block.
    while (i < size) {
        const std::size_t count = size - i < kWidth ? size - i : kWidth;
        const __mmask64 mask = count == kWidth ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
        const __m512i values = _mm512_maskz_loadu_epi8(mask, in + i);
        _mm512_mask_storeu_epi8(out + i, mask, Lookup(quarters, values));
        i += count;
    }
}
