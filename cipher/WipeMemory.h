#pragma once

#include <cstddef>

// Overwrites the bytes in a way the compiler may not leave out, although
// nothing reads them afterwards: for keys and what was deciphered with them.
void WipeMemory(void* data, std::size_t size);
