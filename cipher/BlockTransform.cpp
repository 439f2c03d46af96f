#include "cipher/BlockTransform.h"

#include <cstring>

#include "cipher/BlockTransformPaths.h"

bool IsTransformPathSupported(TransformPath path) {
    switch (path) {
    case TransformPath::Scalar:
        return true;
    case TransformPath::Avx2:
        return __builtin_cpu_supports("avx2");
    case TransformPath::Avx512Vbmi:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
    }
    return false;
}

const char* TransformPathName(TransformPath path) {
    switch (path) {
    case TransformPath::Scalar: return "scalar";
    case TransformPath::Avx2: return "AVX2";
    case TransformPath::Avx512Vbmi: return "AVX-512 VBMI";
    }
    return "unknown";
}

TransformPath FastestTransformPath() {
    static const TransformPath chosen = [] {
        for (TransformPath path : {TransformPath::Avx512Vbmi, TransformPath::Avx2}) {
            if (IsTransformPathSupported(path)) return path;
        }
        return TransformPath::Scalar;
    }();
    return chosen;
}

void TransformBlock(const ByteTable& table, const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    TransformBlockWith(FastestTransformPath(), table, in, out, size);
}

void TransformBlockWith(TransformPath path, const ByteTable& table, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t size) {
    switch (path) {
    case TransformPath::Avx512Vbmi: return TransformAvx512Vbmi(table, in, out, size);
    case TransformPath::Avx2: return TransformAvx2(table, in, out, size);
    case TransformPath::Scalar: break;
    }
    TransformScalar(table, in, out, size);
}

// A local copy of the table: stores through out could otherwise alias it,
// and the compiler would reload it after every byte. Eight bytes are loaded
// at once so the lookups of a word can overlap.
void TransformScalar(const ByteTable& table, const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    const ByteTable local = table;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + i, sizeof word);
        std::uint64_t result = 0;
        for (int byte = 0; byte < 8; ++byte) {
            result |= std::uint64_t{local[(word >> (8 * byte)) & 0xFF]} << (8 * byte);
        }
        std::memcpy(out + i, &result, sizeof result);
    }
    for (; i < size; ++i) out[i] = local[in[i]];
}
