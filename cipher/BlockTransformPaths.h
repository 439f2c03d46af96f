#pragma once

#include <cstddef>
#include <cstdint>

#include "cipher/ByteTable.h"
#include "cipher/TransformForms.h"

// out[i] = the transform of in[i] for i < size; in and out may be the same
// block. Each vector path runs only where the processor has its
// instruction set.
void TransformWithBytes(const ByteTable& table, const std::uint8_t* in, std::uint8_t* out, std::size_t size);
void TransformWithPairs(const PairTable& pairs, const ByteTable& table, const std::uint8_t* in, std::uint8_t* out,
                        std::size_t size);
void TransformAvx2Passes(const KeyPasses& passes, const std::uint8_t* in, std::uint8_t* out, std::size_t size);
void TransformAvx2Triangular(const TriangularTable& triangular, const std::uint8_t* in, std::uint8_t* out,
                             std::size_t size);
void TransformAvx512Vbmi(const ByteTable& table, const std::uint8_t* in, std::uint8_t* out, std::size_t size);
