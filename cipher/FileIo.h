#pragma once

#include <cstddef>
#include <cstdint>

// Whole-buffer transfers: a short read or write is retried until done, and
// anything that ends early (end of file, no space, size limit) is a failure,
// with errno saying why (0 for an early end of the file). No single read
// asks for more than largestRead bytes (see SourceReads.h).
bool ReadExactly(int fd, std::uint8_t* data, std::size_t size, std::size_t largestRead = SIZE_MAX);
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size);

// Up to size bytes from the file's start, wherever its offset stands (pread),
// retried until done or the file ends; the count read, or -1 on an error.
std::ptrdiff_t ReadFromStart(int fd, std::uint8_t* data, std::size_t size);
// The same from offset on.
std::ptrdiff_t ReadAt(int fd, std::uint64_t offset, std::uint8_t* data, std::size_t size);
