#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cipher/ByteCipher.h"
#include "cipher/FileJob.h"

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t size, std::mt19937& random) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

CipherKey RandomKey(std::mt19937& random) {
    std::string bytes(3 + random() % 18, '\0');
    for (char& byte : bytes) byte = static_cast<char>(1 + random() % 255);
    return CipherKey(bytes);
}

// Sizes at the edges of the vector widths and of the job's block.
const std::size_t kSizes[] = {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 255, 256, 1000};
const std::size_t kBlockSizes[] = {FileJobBlockSize - 1, FileJobBlockSize, FileJobBlockSize + 1};
constexpr std::uint8_t kGuard = 0xA5;

class BlockTransformPathTest : public ::testing::TestWithParam<TransformPath> {
protected:
    void SetUp() override {
        if (!IsTransformPathSupported(GetParam())) {
            GTEST_SKIP() << "this processor lacks " << TransformPathName(GetParam());
        }
    }

    // Compares with the scalar path, and checks that no byte past the end
    // of the block is written.
    void ExpectSameAsScalar(const ByteTable& table, const std::vector<std::uint8_t>& input, std::size_t size) {
        std::vector<std::uint8_t> expected(size);
        TransformBlockWith(TransformPath::Scalar, table, input.data(), expected.data(), size);
        std::vector<std::uint8_t> actual(size + 64, kGuard);
        TransformBlockWith(GetParam(), table, input.data(), actual.data(), size);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), actual.begin())) << "size " << size;
        for (std::size_t i = size; i < actual.size(); ++i) ASSERT_EQ(actual[i], kGuard) << "wrote past the end, size " << size;
    }
};

TEST_P(BlockTransformPathTest, GivesTheScalarBytesForManyKeys) {
    std::mt19937 random(20240601);
    const std::vector<std::uint8_t> input = RandomBytes(1024, random);
    for (int k = 0; k < 300; ++k) {
        const ByteTable table = BuildEncipherTable(RandomKey(random));
        for (std::size_t size : kSizes) ExpectSameAsScalar(table, input, size);
    }
}

TEST_P(BlockTransformPathTest, GivesTheScalarBytesAtTheJobBlockEdges) {
    std::mt19937 random(7);
    const std::vector<std::uint8_t> input = RandomBytes(FileJobBlockSize + 1, random);
    const ByteTable table = BuildDecipherTable(RandomKey(random));
    for (std::size_t size : kBlockSizes) ExpectSameAsScalar(table, input, size);
}

TEST_P(BlockTransformPathTest, WorksInPlace) {
    std::mt19937 random(11);
    std::vector<std::uint8_t> block = RandomBytes(4099, random);
    const ByteTable table = BuildEncipherTable(RandomKey(random));
    std::vector<std::uint8_t> expected(block.size());
    TransformBlockWith(TransformPath::Scalar, table, block.data(), expected.data(), block.size());
    TransformBlockWith(GetParam(), table, block.data(), block.data(), block.size());
    EXPECT_EQ(block, expected);
}

INSTANTIATE_TEST_SUITE_P(VectorPaths, BlockTransformPathTest,
                         ::testing::Values(TransformPath::Avx2, TransformPath::Avx512Vbmi),
                         [](const auto& info) { return info.param == TransformPath::Avx2 ? "Avx2" : "Avx512Vbmi"; });

TEST(BlockTransformTest, TheChosenPathIsSupported) {
    EXPECT_TRUE(IsTransformPathSupported(FastestTransformPath())) << TransformPathName(FastestTransformPath());
}

}  // namespace
