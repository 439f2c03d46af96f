#include <cstring>

#include "cipher/BlockTransformPaths.h"

// A local copy of the table: stores through out could otherwise alias it,
// and the compiler would reload it after every byte. Eight bytes are loaded
// at once so the lookups of a word can overlap.
void TransformWithBytes(const ByteTable& table, const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    const ByteTable local = table;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + i, sizeof word);
        std::uint64_t result = 0;
        for (int byte = 0; byte < 8; ++byte) {
            result |= std::uint64_t{local[(word >> (8 * byte)) & 0xFF]} << (8 * byte);
        }
        std::memcpy(out + i, &result, sizeof result);
    }
    for (; i < size; ++i) out[i] = local[in[i]];
}

// Half the lookups of the byte table, but into 128 KiB, which the second
// level of the cache holds rather than the first.
void TransformWithPairs(const PairTable& pairs, const ByteTable& table, const std::uint8_t* in, std::uint8_t* out,
                        std::size_t size) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + i, sizeof word);
        std::uint64_t result = 0;
        for (int pair = 0; pair < 4; ++pair) {
            result |= std::uint64_t{pairs[(word >> (16 * pair)) & 0xFFFF]} << (16 * pair);
        }
        std::memcpy(out + i, &result, sizeof result);
    }
    TransformWithBytes(table, in + i, out + i, size - i);
}
