#pragma once

#include <cstddef>
#include <cstdint>

#include "cipher/ByteTable.h"

// Ways of applying a table to a block. The vector paths are compiled for
// their instruction sets function by function, so the program builds with
// default flags and picks at run time what the processor can execute.
enum class TransformPath { Scalar, Avx2, Avx512Vbmi };

bool IsTransformPathSupported(TransformPath path);
const char* TransformPathName(TransformPath path);

// The fastest supported path, chosen once per process.
TransformPath FastestTransformPath();

// out[i] = table[in[i]] for i < size; in and out may be the same block.
void TransformBlock(const ByteTable& table, const std::uint8_t* in, std::uint8_t* out, std::size_t size);

// The same with a given path, which must be supported.
void TransformBlockWith(TransformPath path, const ByteTable& table, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t size);
