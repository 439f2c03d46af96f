/*
 * Tests how ReportProgressRuns turns a byte range of a source into runs of progress positions on
 * an observer. PositionRecorder overrides only OnJobProgress, so each run reaches it through the
 * default OnJobProgressRun as one entry per byte. The expected positions agree with position =
 * floor(i * 101 / total) for byte i, which is why 101 bytes give 0 to 100. Large totals check that
 * this holds where the product leaves 32 and 64 bits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cipher/JobObserver.h"
#include "cipher/ProgressRuns.h"
#include "tests/cipher/JobRecorder.h"

namespace {

// Reports a source of total bytes in blocks, as the job does.
void ExpectExactRuns(std::uint64_t total, std::uint64_t blockSize) {
    RunRecorder recorder;
    for (std::uint64_t first = 0; first < total;) {
        // The last block may be shorter: 1000 bytes in blocks of 7 make 142 blocks of 7 and one of
        // 6.
        const std::uint64_t count = std::min(blockSize, total - first);
        ReportProgressRuns(recorder, first, count, total);
        first += count;  // a step past the end would wrap at 2^64
    }
    ExpectRunsFollowFormula(recorder, total, blockSize);
}

TEST(ProgressRunsTest, SmallSourcesGiveTheirPositions) {
    struct Case {
        std::uint64_t total;
        std::vector<int> positions;
    };
    std::vector<int> hundred, hundredAndOne;
    for (int p = 0; p < 100; ++p) hundred.push_back(p);
    for (int p = 0; p <= 100; ++p) hundredAndOne.push_back(p);
    // Zero bytes give no position; two bytes give 0 and 101 / 2 = 50.
    const Case cases[] = {{0, {}}, {1, {0}}, {2, {0, 50}}, {100, hundred}, {101, hundredAndOne}};
    for (const Case& c : cases) {
        PositionRecorder recorder;
        ReportProgressRuns(recorder, 0, c.total, c.total);
        EXPECT_EQ(recorder.positions, c.positions) << c.total << " bytes";
    }
}

TEST(ProgressRunsTest, RunsFollowTheFormulaAcrossBlocks) {
    const std::uint64_t cases[][2] = {
        {1000, 1000}, {1000, 999}, {1000, 1001}, {1000, 7}, {12345, 100}, {3 * 1048576 + 5, 1048576},
    };
    for (const auto& [total, block] : cases) ExpectExactRuns(total, block);
}

// Past 2^32 bytes and where i * 101 leaves 32 and 64 bits.
TEST(ProgressRunsTest, LargeSourcesNeedNoWiderCounts) {
    ExpectExactRuns((std::uint64_t{1} << 32) - 1, std::uint64_t{1} << 30);
    ExpectExactRuns((std::uint64_t{1} << 32) + 12345, std::uint64_t{1} << 20);
    // Four blocks of 2^62, the last 2^62 - 1 bytes.
    ExpectExactRuns(~std::uint64_t{0}, std::uint64_t{1} << 62);
    EXPECT_EQ(ProgressPosition(~std::uint64_t{0} - 1, ~std::uint64_t{0}), 100);
    // 42524429 * 101 is 4294967329, just past 2^32, yet the answer is still 100.
    EXPECT_EQ(ProgressPosition(42524429, 42524430), 100);
}

TEST(ProgressRunsTest, DefaultRunMakesOneCallPerByte) {
    PositionRecorder recorder;  // overrides OnJobProgress only
    // Three calls at position 7; a run of 0 bytes adds none.
    recorder.OnJobProgressRun(7, 3);
    recorder.OnJobProgressRun(8, 0);
    EXPECT_EQ(recorder.positions, (std::vector<int>{7, 7, 7}));
}

}  // namespace
