/*
 * Clears a buffer with explicit_bzero, whose zeroing is never optimized away.
 */
#include "cipher/WipeMemory.h"

#include <string.h>

void WipeMemory(void* data, std::size_t size) {
    ::explicit_bzero(data, size);
}
