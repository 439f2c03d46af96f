#pragma once

// The instruction sets the transform can run on. The vector paths are
// compiled for their instruction sets function by function, so the program
// builds with default flags and picks at run time what the processor can
// execute.
enum class TransformPath {
    Scalar,
    Avx2,
    Avx512Vbmi
};

bool IsTransformPathSupported(TransformPath path);
const char* TransformPathName(TransformPath path);

// The fastest supported path, found once per process.
TransformPath FastestTransformPath();

// The path a setting names: "scalar", "avx2" or "avx512", in any case. A
// path the processor lacks, an unknown value or no value at all give the
// fastest path, without a word: the setting is a tool for tests and
// measurements, and no choice of path changes a single output byte.
TransformPath TransformPathFor(const char* setting);

// The path of this process: the setting ZENFIL_TRANSFORM, read once, so
// that every path can be tested and measured on one machine.
TransformPath ChosenTransformPath();
