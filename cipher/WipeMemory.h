#pragma once

// Secrets (a key, a deciphered head, a near key's tables) are wiped where
// they end by a call that the optimiser may not leave out as a store to
// memory that is never read again. One implementation per system.

#include <cstddef>

void WipeMemory(void* data, std::size_t size);
