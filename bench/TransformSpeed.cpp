/*
 * Measures how fast KeyedTransform alone processes 1 MiB blocks in memory and prints two tables.
 * The first has one row per processor path for a fixed typed key. The second shows AVX2 at key
 * lengths 3 to 20, for both methods in both directions. Each figure repeats in-place applications
 * until a quarter second of this thread's processor time has passed. Paths the processor lacks are
 * reported as unsupported or their table is skipped.
 */
#include "bench/TransformSpeed.h"

#include <time.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cipher/KeyedTransform.h"

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;
// Each figure needs at least this much thread processor time, counted in whole batches of eight
// passes.
constexpr double kSecondsPerFigure = 0.25;
constexpr const char* kTypedKey = "Kľúč k súboru";

// The thread's own processor time: on a machine shared with other work the
// wall clock would measure the neighbours as much as the transform.
double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// In place over one 1 MiB block that stays in the cache, as the job's block
// does between its read and its write.
double GigabytesPerSecond(const KeyedTransform& transform, std::vector<std::uint8_t>& block) {
    std::uint64_t bytes = 0;
    const double start = ThreadSeconds();
    double seconds = 0;
    // The clock is read once per eight passes, so a run overshoots by less than one batch. Figures
    // are decimal gigabytes: 30 batches of 8 MiB in 0.26 s give 251658240 / 0.26 / 1e9 ≈ 0.97
    // GB/s.
    do {
        for (int i = 0; i < 8; ++i) transform.Apply(block.data(), block.data(), block.size());
        bytes += 8 * block.size();
        seconds = ThreadSeconds() - start;
    } while (seconds < kSecondsPerFigure);
    return static_cast<double>(bytes) / seconds / 1e9;
}

// Random bytes, as enciphered or compressed files hold, spread the lookups
// of a table over all of it; text keeps them in a few corners.
std::vector<std::uint8_t> RandomBlock() {
    // A fixed seed, so every run and every path sees the same bytes.
    std::mt19937 random(1);
    std::vector<std::uint8_t> block(kBlock);
    for (auto& byte : block) byte = static_cast<std::uint8_t>(random());
    return block;
}

std::vector<std::uint8_t> TextBlock() {
    const std::string line = "Zenfil enciphers single files with a typed key, one byte at a time.\n";
    std::vector<std::uint8_t> block(kBlock);
    // The line repeats across the block, and its last copy is cut where the block ends.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(line[i % line.size()]);
    return block;
}

struct Way {
    TransformPath path;
    TransformMethod method;
};

void ReportPaths(const CipherKey& key) {
    std::vector<std::uint8_t> random = RandomBlock();
    std::vector<std::uint8_t> text = TextBlock();
    std::printf("Transform alone, 1 MiB block in place, key of %zu bytes (path of this process: %s)\n", key.Length(),
                TransformPathName(ChosenTransformPath()));
    std::printf("  %-13s %-17s %13s %13s\n", "path", "method", "random bytes", "text");
    // The AVX2 row takes whatever method is picked for this key's length, so it is always marked
    // picked; the other rows use fixed methods.
    const Way ways[] = {
        {TransformPath::Scalar, TransformMethod::ByteLookup},
        {TransformPath::Scalar, TransformMethod::PairLookup},
        {TransformPath::Avx2, PickedTransformMethod(TransformPath::Avx2, key.Length())},
        {TransformPath::Avx512Vbmi, TransformMethod::ByteLookup},
    };
    for (const Way& way : ways) {
        if (!IsTransformPathSupported(way.path)) {
            std::printf("  %-13s not supported here\n", TransformPathName(way.path));
            continue;
        }
        const KeyedTransform transform = KeyedTransform::Make(key, TransformDirection::Encipher, way.path, way.method);
        // Compared against the pick for the key's length, marking which row the process would use
        // on that path.
        const bool picked = way.method == PickedTransformMethod(way.path, key.Length());
        std::printf("  %-13s %-17s %8.1f GB/s %8.1f GB/s%s\n", TransformPathName(way.path),
                    TransformMethodName(way.method), GigabytesPerSecond(transform, random),
                    GigabytesPerSecond(transform, text), picked ? "  (picked)" : "");
    }
}

CipherKey KeyOfLength(std::size_t length) {
    std::string bytes;
    // Byte j is 0x41 plus j × 29 modulo 190, so every byte lies within 0x41..0xFE; length 3 gives
    // 0x41, 0x5E, 0x7B.
    for (std::size_t j = 0; j < length; ++j) bytes += static_cast<char>(0x41 + (j * 29) % 190);
    return CipherKey(bytes);
}

void ReportAvx2KeyLengths() {
    if (!IsTransformPathSupported(TransformPath::Avx2)) return;
    std::vector<std::uint8_t> block = RandomBlock();
    std::printf("\nAVX2 by key length, enciphering and deciphering, GB/s (target: picked >= 9)\n");
    std::printf("  %6s %21s %21s   %s\n", "length", "direct passes", "triangular table", "picked");
    for (std::size_t length = 3; length <= 20; ++length) {
        const CipherKey key = KeyOfLength(length);
        // figures[m][d] with m 0 for direct passes and 1 for the triangular table, and d 0 to
        // encipher and 1 to decipher, printed in that order.
        double figures[2][2];
        for (int m = 0; m < 2; ++m) {
            const TransformMethod method = m == 0 ? TransformMethod::DirectPasses : TransformMethod::TriangularLookup;
            for (int d = 0; d < 2; ++d) {
                const TransformDirection direction =
                    d == 0 ? TransformDirection::Encipher : TransformDirection::Decipher;
                figures[m][d] =
                    GigabytesPerSecond(KeyedTransform::Make(key, direction, TransformPath::Avx2, method), block);
            }
        }
        std::printf("  %6zu %10.1f %10.1f %10.1f %10.1f   %s\n", length, figures[0][0], figures[0][1], figures[1][0],
                    figures[1][1], TransformMethodName(PickedTransformMethod(TransformPath::Avx2, length)));
    }
}

}  // namespace

void ReportTransformSpeeds() {
    // If the typed text yields no key, the path table is left out and only the key-length table is
    // printed.
    const std::optional<CipherKey> key = CipherKey::FromTypedText(kTypedKey);
    if (key) ReportPaths(*key);
    ReportAvx2KeyLengths();
}
