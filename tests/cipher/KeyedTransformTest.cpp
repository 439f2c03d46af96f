/*
 * Compares every transform path and method the processor has against the per-byte EncipherByte and
 * DecipherByte. The inputs cover every key length, random keys, and sizes at vector and block
 * edges, written both out of place and in place. The parameterised suite runs once per entry of
 * kWays. SetUp skips paths the processor lacks, and Make fails when the transform built reports
 * another path or method, so a fallback cannot pass for the way under test. Separate tests check
 * the fallback rule for missing paths, the default factories' path, and the bit property the
 * triangular lookup rests on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cipher/ByteCipher.h"
#include "cipher/FileJob.h"
#include "cipher/KeyedTransform.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fills the slack around the output. Any guard that changes means a write outside the size bytes
// starting at offset 1.
constexpr std::uint8_t kGuard = 0xA5;

// Sizes at the edges of the vector widths, of the loops that take several
// vectors at once, and of the job's block.
const std::size_t kSizes[] = {0,  1,  2,   15,  16,  17,  31,  32,  33,  63,   64,   65,
                              95, 96, 127, 128, 129, 191, 255, 256, 257, 4095, 4096, 4097};

// Each run of 256 bytes holds every byte value, in an order that shifts
// from run to run; past 129 runs, random bytes.
Bytes InputBytes(std::size_t size, std::mt19937& random) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Because 129 is odd, i * 129 taken modulo 256 reaches each value once in every 256 steps,
        // and i / 256 shifts the start of each run. For example, i = 1 gives 129, i = 2 gives 2,
        // and i = 256 gives 1.
        bytes[i] = static_cast<std::uint8_t>(i < 256 * 129 ? (i * 129 + i / 256) : random());
    }
    return bytes;
}

CipherKey RandomKey(std::size_t length, std::mt19937& random) {
    std::string bytes(length, '\0');
    // Key bytes fall in 1..255, so none is zero.
    for (char& byte : bytes) byte = static_cast<char>(1 + random() % 255);
    return CipherKey(bytes);
}

// Half of the bytes above 0x80, the rest in the printable range.
CipherKey KeyOfLength(std::size_t length) {
    std::string bytes;
    for (std::size_t j = 0; j < length; ++j) {
        // Even positions land in 0x80..0xFF and odd ones in 0x20..0x7E. For length 3 the bytes are
        // 0x83, 0x2E and 0xCD.
        bytes += static_cast<char>(j % 2 == 0 ? 0x80 + (j * 37 + length) % 128 : 0x20 + (j * 11 + length) % 95);
    }
    return CipherKey(bytes);
}

// The expected bytes, from the per-byte cipher and nothing else.
Bytes Expected(const Bytes& input, std::size_t size, const CipherKey& key, TransformDirection direction) {
    Bytes expected(size);
    for (std::size_t i = 0; i < size; ++i) {
        expected[i] =
            direction == TransformDirection::Encipher ? EncipherByte(input[i], key) : DecipherByte(input[i], key);
    }
    return expected;
}

struct Way {
    TransformPath path;
    std::optional<TransformMethod> method;  // none: the path's own pick
    const char* name;
};

// Lets gtest print a Way by its name in failure messages.
void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

// Each path appears once with its own pick, and the scalar and AVX2 methods are also forced one by
// one; Avx512Vbmi is tested only with its own pick.
const Way kWays[] = {
    {TransformPath::Scalar, std::nullopt, "Scalar"},
    {TransformPath::Scalar, TransformMethod::ByteLookup, "ScalarByteLookup"},
    {TransformPath::Scalar, TransformMethod::PairLookup, "ScalarPairLookup"},
    {TransformPath::Avx2, std::nullopt, "Avx2"},
    {TransformPath::Avx2, TransformMethod::DirectPasses, "Avx2DirectPasses"},
    {TransformPath::Avx2, TransformMethod::TriangularLookup, "Avx2TriangularLookup"},
    {TransformPath::Avx512Vbmi, std::nullopt, "Avx512Vbmi"},
};

class KeyedTransformWayTest : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        if (!IsTransformPathSupported(GetParam().path)) {
            GTEST_SKIP() << "this processor lacks " << TransformPathName(GetParam().path);
        }
    }

    // Fails if the path or method asked for was not the one made, so that
    // no fallback passes for the way under test.
    KeyedTransform Make(const CipherKey& key, TransformDirection direction) const {
        const Way& way = GetParam();
        const bool enciphers = direction == TransformDirection::Encipher;
        // A forced method goes through Make. Otherwise the direction's own factory picks the
        // method for the path.
        KeyedTransform transform = way.method ? KeyedTransform::Make(key, direction, way.path, *way.method)
                                              : (enciphers ? KeyedTransform::Enciphering(key, way.path)
                                                           : KeyedTransform::Deciphering(key, way.path));
        EXPECT_EQ(transform.Path(), way.path);
        if (way.method) {
            EXPECT_EQ(transform.Method(), *way.method);
        }
        return transform;
    }

    // Out of place at an odd offset, with guards on both sides, and in place.
    static void ExpectCipherBytes(const KeyedTransform& transform, const CipherKey& key, TransformDirection direction,
                                  const Bytes& input, std::size_t size) {
        const Bytes expected = Expected(input, size, key, direction);
        // The output has size + 66 bytes and the result goes at offset 1. This leaves one guard
        // before the result and 65 after it, and makes the destination start at an odd address.
        Bytes out(size + 66, kGuard);
        transform.Apply(input.data(), out.data() + 1, size);
        ASSERT_EQ(Bytes(out.begin() + 1, out.begin() + 1 + static_cast<std::ptrdiff_t>(size)), expected)
            << "out of place, size " << size;
        ASSERT_EQ(out[0], kGuard) << "wrote before the block, size " << size;
        for (std::size_t i = size + 1; i < out.size(); ++i)
            ASSERT_EQ(out[i], kGuard) << "wrote past the end, size " << size;

        // Copies the input so that source and destination are the same buffer.
        Bytes block(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(size));
        transform.Apply(block.data(), block.data(), size);
        ASSERT_EQ(block, expected) << "in place, size " << size;
    }
};

const TransformDirection kDirections[] = {TransformDirection::Encipher, TransformDirection::Decipher};

TEST_P(KeyedTransformWayTest, GivesTheCipherBytesForEveryKeyLength) {
    std::mt19937 random(3);
    const Bytes input = InputBytes(4097, random);
    // Key lengths 3 to 20, the range the job accepts.
    for (std::size_t length = 3; length <= 20; ++length) {
        const CipherKey key = KeyOfLength(length);
        for (TransformDirection direction : kDirections) {
            SCOPED_TRACE(testing::Message()
                         << "key length " << length << ", deciphering " << (direction == TransformDirection::Decipher));
            const KeyedTransform transform = Make(key, direction);
            for (std::size_t size : kSizes) ExpectCipherBytes(transform, key, direction, input, size);
        }
    }
}

// Lengths outside the accepted 3..20 too (none, 20 and 40 bytes): the
// transform itself has no bound.
TEST_P(KeyedTransformWayTest, GivesTheCipherBytesForRandomKeys) {
    std::mt19937 random(20240601);
    const Bytes input = InputBytes(1024, random);
    for (int k = 0; k < 300; ++k) {
        // The first six keys have 0, 20, 40, 0, 20 and 40 bytes. After that, 3 + random() % 18
        // gives lengths 3 to 20.
        const CipherKey key = RandomKey(k < 6 ? static_cast<std::size_t>(k % 3 * 20) : 3 + random() % 18, random);
        // Even k enciphers and odd k deciphers.
        const TransformDirection direction = kDirections[k % 2];
        SCOPED_TRACE(testing::Message() << "key " << k << ", length " << key.Length());
        const KeyedTransform transform = Make(key, direction);
        for (std::size_t size : {std::size_t{255}, std::size_t{256}, std::size_t{1000}}) {
            ExpectCipherBytes(transform, key, direction, input, size);
        }
    }
}

TEST_P(KeyedTransformWayTest, GivesTheCipherBytesAtTheJobBlockEdges) {
    std::mt19937 random(7);
    // The input has one byte more than a block, so the largest size tested fits inside it.
    const Bytes input = InputBytes(FileJobBlockSize + 1, random);
    const CipherKey key = RandomKey(12, random);
    for (TransformDirection direction : kDirections) {
        const KeyedTransform transform = Make(key, direction);
        for (std::size_t size : {FileJobBlockSize - 1, FileJobBlockSize, FileJobBlockSize + 1}) {
            ExpectCipherBytes(transform, key, direction, input, size);
        }
    }
}

// The job hands one transform to several threads at once.
TEST_P(KeyedTransformWayTest, OneTransformServesTwoThreadsAtOnce) {
    std::mt19937 random(5);
    const CipherKey key = RandomKey(7, random);
    const KeyedTransform transform = Make(key, TransformDirection::Encipher);
    // The original and a copy both call Apply through const objects, eight rounds each on two
    // threads. The outputs are compared only after the join, and each against the per-byte cipher.
    const KeyedTransform copy = transform;
    const Bytes first = InputBytes(FileJobBlockSize, random);
    const Bytes second = InputBytes(FileJobBlockSize - 33, random);
    Bytes firstOut(first.size());
    Bytes secondOut(second.size());
    std::thread other([&] {
        for (int round = 0; round < 8; ++round) copy.Apply(second.data(), secondOut.data(), second.size());
    });
    for (int round = 0; round < 8; ++round) transform.Apply(first.data(), firstOut.data(), first.size());
    other.join();
    EXPECT_EQ(firstOut, Expected(first, first.size(), key, TransformDirection::Encipher));
    EXPECT_EQ(secondOut, Expected(second, second.size(), key, TransformDirection::Encipher));
}

// Names each instance after its Way, for example
// "AllWays/KeyedTransformWayTest.X/Avx2DirectPasses".
INSTANTIATE_TEST_SUITE_P(AllWays, KeyedTransformWayTest, ::testing::ValuesIn(kWays),
                         [](const auto& way) { return std::string(way.param.name); });

TEST(KeyedTransformTest, APathTheProcessorLacksFallsBackToTheFastest) {
    const CipherKey key("\xe1zenfil");
    for (TransformPath path : {TransformPath::Scalar, TransformPath::Avx2, TransformPath::Avx512Vbmi}) {
        SCOPED_TRACE(TransformPathName(path));
        // A supported path must be kept as asked. A missing one must be replaced by
        // FastestTransformPath for both directions.
        const TransformPath expected = IsTransformPathSupported(path) ? path : FastestTransformPath();
        EXPECT_EQ(KeyedTransform::Enciphering(key, path).Path(), expected);
        EXPECT_EQ(KeyedTransform::Deciphering(key, path).Path(), expected);
    }
}

TEST(KeyedTransformTest, TheJobsTransformRunsOnTheProcessPath) {
    const CipherKey key("\xe1zenfil");
    // The factories without a path argument must use ChosenTransformPath.
    EXPECT_EQ(KeyedTransform::Enciphering(key).Path(), ChosenTransformPath());
    EXPECT_EQ(KeyedTransform::Deciphering(key).Path(), ChosenTransformPath());
}

// What the triangular table rests on, checked on the cipher itself: once
// the halves are exchanged, bit i of the enciphering map's change to its
// input depends on the input's bits 0..i-1 alone, and so for the inverse.
TEST(KeyedTransformTest, AfterTheExchangeEachBitChangesByTheBitsBelowItOnly) {
    std::mt19937 random(13);
    for (int k = 0; k < 200; ++k) {
        const CipherKey key = RandomKey(3 + random() % 18, random);
        const auto forward = [&key](unsigned y) {
            const auto byte = static_cast<std::uint8_t>(y);
            // (byte >> 4) | (byte << 4), cut to 8 bits, exchanges the halves; 0x3C becomes 0xC3.
            // forward gives the change from y to the cipher of its exchanged form.
            return static_cast<unsigned>(EncipherByte(static_cast<std::uint8_t>((byte >> 4) | (byte << 4)), key) ^
                                         byte);
        };
        const auto backward = [&key](unsigned e) {
            const std::uint8_t x = DecipherByte(static_cast<std::uint8_t>(e), key);
            // backward exchanges the halves of the deciphered byte and XORs the cipher byte e into
            // it.
            return static_cast<unsigned>(static_cast<std::uint8_t>((x >> 4) | (x << 4)) ^ e);
        };
        for (unsigned y = 0; y < 256; ++y) {
            for (unsigned bit = 0; bit < 8; ++bit) {
                const unsigned other = y ^ (1u << bit);
                // For bit 2 the mask is 7. Flipping bit b of the input must leave bits 0 to b of
                // the change as they were. For bit 7 the mask is 255, so the change must not
                // depend on the top bit at all.
                const unsigned keptBits = (2u << bit) - 1;  // bits 0..bit
                ASSERT_EQ(forward(y) & keptBits, forward(other) & keptBits) << "key " << k << " y " << y;
                ASSERT_EQ(backward(y) & keptBits, backward(other) & keptBits) << "key " << k << " e " << y;
            }
        }
    }
}

}  // namespace
