/*
 * Zeroes the bytes through SecureZeroMemory, which optimization does not remove.
 */
#include "cipher/WipeMemory.h"

#include <windows.h>

void WipeMemory(void* data, std::size_t size) {
    ::SecureZeroMemory(data, size);
}
