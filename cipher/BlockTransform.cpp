#include "cipher/BlockTransform.h"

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

void TransformScalar(const ByteTable& table, const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out[i] = table[in[i]];
}
