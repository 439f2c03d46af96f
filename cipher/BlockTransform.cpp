/*
 * Maps a setting string to a transform path and checks paths against the running processor. It
 * caches both the fastest supported path and the path chosen from ZENFIL_TRANSFORM in
 * function-local statics, so each is computed once per process, on first call.
 */
#include "cipher/BlockTransform.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are lowered, independent of the locale, so "AVX2" matches "avx2".
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<TransformPath> NamedPath(std::string_view setting) {
    if (SameLetters(setting, "scalar")) return TransformPath::Scalar;
    if (SameLetters(setting, "avx2")) return TransformPath::Avx2;
    if (SameLetters(setting, "avx512")) return TransformPath::Avx512Vbmi;
    return std::nullopt;
}

}  // namespace

bool IsTransformPathSupported(TransformPath path) {
    switch (path) {
    case TransformPath::Scalar:
        return true;
    case TransformPath::Avx2:
        return __builtin_cpu_supports("avx2");
    case TransformPath::Avx512Vbmi:
        // The AVX-512 path needs all three features its function is compiled for.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
    }
    return false;
}

const char* TransformPathName(TransformPath path) {
    switch (path) {
    case TransformPath::Scalar:
        return "scalar";
    case TransformPath::Avx2:
        return "AVX2";
    case TransformPath::Avx512Vbmi:
        return "AVX-512 VBMI";
    }
    return "unknown";
}

TransformPath FastestTransformPath() {
    static const TransformPath fastest = [] {
        // The widest path is tried first: a processor with both picks Avx512Vbmi, and one with
        // neither falls back to Scalar.
        for (TransformPath path : {TransformPath::Avx512Vbmi, TransformPath::Avx2}) {
            if (IsTransformPathSupported(path)) return path;
        }
        return TransformPath::Scalar;
    }();
    return fastest;
}

TransformPath TransformPathFor(const char* setting) {
    const std::optional<TransformPath> named = setting ? NamedPath(setting) : std::nullopt;
    // For example, "AVX512" on a processor with only AVX2 is named but unsupported, so it gives
    // Avx2.
    return named && IsTransformPathSupported(*named) ? *named : FastestTransformPath();
}

TransformPath ChosenTransformPath() {
    static const TransformPath chosen = TransformPathFor(std::getenv("ZENFIL_TRANSFORM"));
    return chosen;
}
