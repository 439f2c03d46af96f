// How the job reads its source: in runs of one FUSE request where the source
// lies on a FAT daemon (see SourceReads.h), whole blocks elsewhere, and in
// either case every byte in order, an early end failing.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cipher/FileDescriptor.h"
#include "cipher/FileIo.h"
#include "cipher/SourceReads.h"
#include "tests/cipher/TestFolder.h"
#include "tests/support/MountedMedium.h"

namespace {

// The read calls this process has made so far, as the kernel counts them.
std::uint64_t ReadCallsSoFar() {
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uint64_t value = 0;
    while (io >> field >> value) {
        if (field == "syscr:") return value;
    }
    return 0;
}

struct RunCase {
    const char* name;
    std::size_t size;
    std::size_t run;
};

TEST(SourceReadsTest, AWholeBufferIsReadInRunsOfAtMostTheLargestRead) {
    const RunCase cases[] = {
        {"runs that divide the buffer", 1 << 20, 128 << 10},
        {"a last run shorter than the others", (1 << 20) + 4097, 128 << 10},
        {"a buffer smaller than one run", 1000, 128 << 10},
        {"no limit", (1 << 20) + 5, SIZE_MAX},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const std::string bytes = RandomBytes(c.size + 3, 7);
        WriteFileBytes("source.bin", bytes);
        FileDescriptor fd(::open("source.bin", O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd.IsOpen());
        std::vector<std::uint8_t> buffer(c.size);

        const std::uint64_t before = ReadCallsSoFar();
        ASSERT_TRUE(ReadExactly(fd.Get(), buffer.data(), c.size, c.run));
        const std::uint64_t calls = ReadCallsSoFar() - before;

        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), bytes.substr(0, c.size));
        const std::uint64_t fewestRuns = c.run == SIZE_MAX ? 1 : (c.size + c.run - 1) / c.run;
        EXPECT_GE(calls, fewestRuns) << "a read asked for more than the largest read";
        // The look at /proc before the reads counts one.
        if (c.run == SIZE_MAX) {
            EXPECT_LE(calls, 3u) << "a whole block was not asked for at once";
        }

        // Three bytes are left: a buffer of four ends early, and says so
        // without a system error.
        std::uint8_t tail[4];
        errno = EBADF;
        EXPECT_FALSE(ReadExactly(fd.Get(), tail, sizeof tail, c.run));
        EXPECT_EQ(errno, 0);
    }
}

TEST(SourceReadsTest, OnlyAFatDaemonGetsItsReadsInOrder) {
    const struct {
        const char* type;
        bool inOrder;
    } cases[] = {
        {"fuse.fusefat", true},
        {"fuse.fusefatfs", true},
        {"fuse.exfat", false},
        {"fuseblk", false},
        {"fuse.gvfsd-fuse", false},
        {"fuse.bindfs", false},
        {"fuse", false},
        {"vfat", false},
        {"ext4", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadsInOrderOn(c.type), c.inOrder) << c.type;
    }
}

// Each as it is mounted, found from the open source alone.
TEST(SourceReadsTest, OnlyASourceOnAFatDaemonIsReadInRuns) {
    {
        TestFolder folder;
        WriteFileBytes("local.bin", "on the machine's own disk");
        FileDescriptor local(::open("local.bin", O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(local.IsOpen());
        EXPECT_EQ(PrepareSourceReads(local.Get()), SIZE_MAX);
    }
    const struct {
        Medium medium;
        std::size_t run;
    } media[] = {{Medium::FuseFat32, UserSpaceReadRun}, {Medium::NoModeChange, SIZE_MAX}};
    for (const auto& m : media) {
        SCOPED_TRACE(NameOf(m.medium));
        std::string whyNot;
        const auto mounted = MountMedium(m.medium, std::uint64_t{64} << 20, whyNot);
        if (!mounted) GTEST_SKIP() << NameOf(m.medium) << ": " << whyNot;
        const std::string name = mounted->Folder() + "/source.bin";
        std::ofstream(name) << "through a FUSE daemon";
        FileDescriptor source(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(source.IsOpen());
        EXPECT_EQ(PrepareSourceReads(source.Get()), m.run);
    }
}

}  // namespace
