#pragma once

#include <cstddef>
#include <cstdint>

#include "cipher/ByteTable.h"

// Each runs only where the processor has its instruction set.
void TransformScalar(const ByteTable& table, const std::uint8_t* in, std::uint8_t* out, std::size_t size);
void TransformAvx2(const ByteTable& table, const std::uint8_t* in, std::uint8_t* out, std::size_t size);
void TransformAvx512Vbmi(const ByteTable& table, const std::uint8_t* in, std::uint8_t* out, std::size_t size);
