// How far a job goes once a stop is asked for, held without a clock: the
// bytes it reports end with the block it was reading when the stop came, on
// the one-thread path for small files and on the path of two threads alike.
// A job that heard the stop only at its end would still say JR_STOPPED and
// leave nothing, but it would have read and written the whole file first.

#include <gtest/gtest.h>

#include <cstdint>
#include <stop_token>

#include "cipher/FileJob.h"
#include "tests/cipher/TestFolder.h"

namespace {

constexpr std::uint64_t kBlock = FileJobBlockSize;

// Asks for the stop while the run holding byte stopAt is reported, as a
// window does from its own thread while the job reads that block.
class StopAtByte : public IJobObserver {
public:
    explicit StopAtByte(std::uint64_t stopAt) : m_stopAt(stopAt) {}

    void OnJobStarted() override {}
    void OnJobProgress(int) override { ADD_FAILURE() << "a run was split into bytes"; }
    void OnJobProgressRun(int, std::uint64_t count) override {
        reported += count;
        if (reported > m_stopAt) stop.request_stop();
    }

    std::stop_source stop;
    std::uint64_t reported = 0;

private:
    std::uint64_t m_stopAt;
};

TEST(StopReachTest, TheBytesReportedEndWithTheBlockBeingReadWhenTheStopCame) {
    const struct Case {
        const char* name;
        std::uint64_t size;
        std::uint64_t stopAt;
    } cases[] = {
        {"a small file, done on one thread, stopped in its first block", 4 * kBlock, 1000},
        {"a small file, stopped in its second block", 4 * kBlock, kBlock + 7},
        {"a large file, two threads, stopped in its first block", 12 * kBlock + 5, 0},
        {"a large file, stopped in its third block", 12 * kBlock + 5, 2 * kBlock + 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        WriteFileBytes("plan.bin", RandomBytes(c.size, 11));
        WriteFileBytes("koD_plan.bin", "an older output");
        const std::vector<std::string> before = FolderEntries();

        StopAtByte observer(c.stopAt);
        EXPECT_EQ(RunEncryptJob("key", "plan.bin", "plan.bin", observer, observer.stop.get_token()), JR_STOPPED);
        const std::uint64_t endOfBlock = (c.stopAt / kBlock + 1) * kBlock;
        EXPECT_GT(observer.reported, c.stopAt);
        EXPECT_LE(observer.reported, endOfBlock)
            << "the job read on after the stop, to byte " << observer.reported << " of " << c.size;
        EXPECT_EQ(FolderEntries(), before);
        EXPECT_TRUE(FileHolds("koD_plan.bin", "an older output"));
    }
}

}  // namespace
