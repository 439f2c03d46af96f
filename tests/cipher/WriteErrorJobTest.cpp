// The job on a device whose writes fail for a moment and then succeed
// again: the failure is the job's, whatever the later writes and the final
// flush report.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "cipher/FileJob.h"
#include "tests/cipher/JobRecorder.h"
#include "tests/cipher/LoopDisk.h"
#include "tests/cipher/TestFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kDiskSize = std::uint64_t{128} << 20;
constexpr std::size_t kFileSize = std::size_t{48} << 20;
// By the time this much is reported, the writer has waited for its first
// window to reach the device, and that write met the full store: a job
// that heeds the failure has ended by then. One that does not goes on on a
// device that takes every later write, and flushes without an error.
constexpr std::uint64_t kRecoverAt = std::uint64_t{16} << 20;
constexpr const char* kOlderOutput = "an older output";

// Frees the device's store once enough of the file was reported.
class RecoveryAt : public RunRecorder {
public:
    explicit RecoveryAt(LoopDisk& disk) : m_disk(disk) {}
    void OnJobProgressRun(int position, std::uint64_t count) override {
        reported += count;
        if (!recovered && reported >= kRecoverAt) {
            m_disk.Relieve();
            recovered = true;
        }
        RunRecorder::OnJobProgressRun(position, count);
    }
    std::uint64_t reported = 0;
    bool recovered = false;

private:
    LoopDisk& m_disk;
};

TEST(WriteErrorJobTest, AWriteErrorThatRecoversBeforeTheEndFailsTheJobAndLeavesNothing) {
    TestFolder sourceFolder;
    std::string whyNot;
    const std::unique_ptr<LoopDisk> disk = LoopDisk::Make(kDiskSize, whyNot);
    if (!disk) GTEST_SKIP() << "needs a loop device over a tmpfs: " << whyNot;
    const std::string source = sourceFolder.Path() + "/large.bin";
    WriteFileBytes(source, RandomBytes(kFileSize, 5));

    fs::current_path(disk->Folder());
    std::ofstream("koD_large.bin") << kOlderOutput;
    ::sync();
    ASSERT_TRUE(disk->Starve()) << "the device's store could not be filled";
    RecoveryAt observer(*disk);
    const JobOutcome outcome = RunEncryptJob("Kľúč", source, "large.bin", observer);
    disk->Relieve();

    EXPECT_EQ(outcome, JR_IO_FAILED) << "a write the device lost was taken for a success";
    EXPECT_TRUE(outcome.error == ENOSPC || outcome.error == EIO) << "the device's own error, not " << outcome.error;
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"koD_large.bin", "lost+found"}));
    EXPECT_TRUE(FileHolds("koD_large.bin", kOlderOutput));
    fs::current_path(sourceFolder.Path());
}

}  // namespace
