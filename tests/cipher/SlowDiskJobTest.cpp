// The job on a disk that takes its writes slowly: the progress follows what
// the disk holds, and a stop is heard while the job waits for the disk and
// while it flushes at the end.

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <stop_token>
#include <string>

#include "cipher/FileJob.h"
#include "tests/cipher/TestFolder.h"
#include "tests/support/StoppedJob.h"
#include "tests/support/ThrottledDisk.h"

namespace {

namespace fs = std::filesystem;

// The rate of a slow USB stick; the file takes the disk about four seconds.
constexpr std::uint64_t kDiskRate = std::uint64_t{16} << 20;
constexpr std::uint64_t kDiskSize = std::uint64_t{256} << 20;
constexpr std::uint64_t kFileSize = std::uint64_t{64} << 20;
// What may be reported but not yet on the disk: the writer's two windows of
// about a quarter of a second each and the buffers between the two threads
// come to about 12 MiB here; half the file leaves room for a busy machine,
// where a job that ran in the cache reports all of it before the disk has
// taken much.
constexpr std::uint64_t kMostAhead = kFileSize / 2;
constexpr const char* kOlderOutput = "an older output";

std::unique_ptr<ThrottledDisk> MakeSlowDisk() {
    std::string whyNot;
    std::unique_ptr<ThrottledDisk> disk = ThrottledDisk::Make(kDiskSize, kDiskRate, whyNot);
    if (!disk) std::cout << "no slow disk here: " << whyNot << '\n';
    return disk;
}

class Silent : public IJobObserver {
public:
    void OnJobStarted() override {}
    void OnJobProgress(int) override {}
    void OnJobProgressRun(int, std::uint64_t) override {}
};

// The job's output goes to the current folder, the slow disk; the source is
// read from a fast one, so that only the writing is slow.
class SlowDiskJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        disk = MakeSlowDisk();
        if (!disk) GTEST_SKIP() << "needs a throttled loop device (root, loop devices, a write throttle)";
        source = fs::path(sourceFolder.Path()) / "large.bin";
        { std::ofstream file(source); }
        fs::resize_file(source, kFileSize);
        fs::current_path(disk->Folder());
        std::ofstream(OutputName()) << kOlderOutput;
        disk->Settle();
    }
    void TearDown() override { fs::current_path(sourceFolder.Path()); }

    static std::string OutputName() { return "koD_large.bin"; }

    JobResult Run(IJobObserver& observer, std::stop_token stop = {}) {
        return RunEncryptJob("Kľúč", source.string(), "large.bin", observer, std::move(stop));
    }

    // writtenAtReturn: what the disk had written when the job returned.
    StoppedJob RunAndStopWhen(const std::function<bool(pid_t)>& when, std::uint64_t& writtenAtReturn) {
        const std::uint64_t writtenBefore = disk->BytesWritten();
        return ::RunAndStopWhen(
            [&](std::stop_token stop) {
                Silent observer;
                const JobResult result = Run(observer, std::move(stop));
                writtenAtReturn = disk->BytesWritten() - writtenBefore;
                return result;
            },
            when);
    }

    void ExpectDiskAsBefore(std::uint64_t freeBefore) {
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"koD_large.bin", "lost+found"}));
        EXPECT_TRUE(FileHolds(OutputName(), kOlderOutput));
        disk->Settle();
        // The file system's own bookkeeping may take a block or two.
        EXPECT_GE(disk->FreeBytes() + (std::uint64_t{1} << 20), freeBefore) << "the space comes back";
    }

    TestFolder sourceFolder;
    std::unique_ptr<ThrottledDisk> disk;
    fs::path source;
};

// Notes, for every run of positions, how far the reports are ahead of the
// bytes the disk has written.
class DiskFollower : public IJobObserver {
public:
    explicit DiskFollower(const ThrottledDisk& disk) : m_disk(disk), m_writtenAtStart(disk.BytesWritten()) {}

    void OnJobStarted() override {}
    void OnJobProgress(int) override { ADD_FAILURE() << "a run was split into bytes"; }
    void OnJobProgressRun(int, std::uint64_t count) override {
        reported += count;
        const std::uint64_t written = m_disk.BytesWritten() - m_writtenAtStart;
        if (reported > written) mostAhead = std::max(mostAhead, reported - written);
    }

    std::uint64_t reported = 0;
    std::uint64_t mostAhead = 0;

private:
    const ThrottledDisk& m_disk;
    std::uint64_t m_writtenAtStart;
};

TEST_F(SlowDiskJobTest, TheProgressFollowsWhatTheDiskHolds) {
    DiskFollower follower(*disk);
    ASSERT_EQ(Run(follower), JR_DONE);
    EXPECT_EQ(follower.reported, kFileSize);
    EXPECT_LE(follower.mostAhead, kMostAhead) << "reported bytes the disk had not yet taken";
    std::cout << "most reported ahead of the disk: " << (follower.mostAhead >> 10) << " KiB\n";
    EXPECT_EQ(fs::file_size(OutputName()), kFileSize);
}

// The stop's reach is held in bytes, not seconds: a job that heard the stop
// returns with the disk still far from holding the file (a couple of the
// writer's windows past where the stop came), where one that waited for the
// disk would return with all of it written.
TEST_F(SlowDiskJobTest, AStopWhileTheJobWaitsForTheDiskOrFlushesLeavesTheDiskAsItWas) {
    const struct {
        const char* when;
        // written: what the disk has written since this run began.
        std::function<bool(std::uint64_t written, pid_t)> holds;
        std::uint64_t mostWrittenAtReturn;
    } cases[] = {
        {"a quarter of the file on the disk", [](std::uint64_t written, pid_t) { return written >= kFileSize / 4; },
         kFileSize / 2},
        {"half the file on the disk", [](std::uint64_t written, pid_t) { return written >= kFileSize / 2; },
         kFileSize * 3 / 4},
        // Nearly all of it is on the disk by then: only the outcome counts.
        {"in the flush at the end", [](std::uint64_t, pid_t thread) { return CurrentSystemCall(thread) == SYS_fsync; },
         2 * kFileSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        const std::uint64_t freeBefore = disk->FreeBytes();
        std::uint64_t writtenAtReturn = 0;
        const std::uint64_t writtenBefore = disk->BytesWritten();
        const StoppedJob run = RunAndStopWhen(
            [&](pid_t thread) { return c.holds(disk->BytesWritten() - writtenBefore, thread); }, writtenAtReturn);
        ASSERT_TRUE(run.stopAsked) << "the job ended before the moment came";
        EXPECT_EQ(run.result, JR_STOPPED);
        std::cout << "on the disk at the job's return: " << (writtenAtReturn >> 20) << " MiB\n";
        EXPECT_LT(writtenAtReturn, c.mostWrittenAtReturn)
            << "the job went on writing after the stop: " << (writtenAtReturn >> 20) << " MiB at its return";
        ExpectDiskAsBefore(freeBefore);
    }
}

}  // namespace
