#pragma once

#include <cstddef>
#include <cstdint>

// Whole-buffer transfers: a short read or write is retried until done, and
// anything that ends early (end of file, no space, size limit) is a failure,
// with errno saying why (0 for an early end of the file).
bool ReadExactly(int fd, std::uint8_t* data, std::size_t size);
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size);
