// What cannot fit is refused before the first byte, with the figures.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "cipher/FileJob.h"
#include "cipher/OutputRoom.h"
#include "tests/cipher/JobRecorder.h"
#include "tests/cipher/LoopDisk.h"
#include "tests/cipher/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::string>;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kFatLargest = (std::uint64_t{1} << 32) - 1;

TEST(OutputRoomTest, EachLimitRefusesWithItsFigures) {
    const FolderRoom fat{18 * kMiB, kFatLargest, 255};
    const std::string name(255, 'n');
    const struct {
        const char* what;
        FolderRoom room;
        std::uint64_t size;
        std::string name;
        Refusal refusal;
        std::uint64_t needed;
        std::uint64_t limit;
    } cases[] = {
        {"fits", fat, 18 * kMiB, name, Refusal::None, 0, 0},
        {"a byte more than is free", fat, 18 * kMiB + 1, "koD_a", Refusal::NoSpace, 18 * kMiB + 1, 18 * kMiB},
        {"larger than the file system holds",
         {std::nullopt, kFatLargest, 255},
         kFatLargest + 1,
         "koD_film",
         Refusal::FileTooLarge,
         kFatLargest + 1,
         kFatLargest},
        {"the largest file it holds", {std::nullopt, kFatLargest, 255}, kFatLargest, "koD_film", Refusal::None, 0, 0},
        {"a name a byte too long", fat, 1, name + "x", Refusal::NameTooLong, 256, 255},
        {"only the name's last part counts", fat, 1, "folder/" + name, Refusal::None, 0, 0},
        {"the name decides first", fat, 40 * kMiB, name + "x", Refusal::NameTooLong, 256, 255},
        {"nothing known, nothing refused", {}, kFatLargest * 2, name + name, Refusal::None, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<JobOutcome> refusal = RefusalFor(c.room, c.size, c.name);
        if (c.refusal == Refusal::None) {
            EXPECT_FALSE(refusal.has_value());
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->result, JR_OUTPUT_OPEN_FAILED);
        EXPECT_EQ(refusal->refusal, c.refusal);
        EXPECT_EQ(refusal->needed, c.needed);
        EXPECT_EQ(refusal->limit, c.limit);
    }
}

// The system's own answers for an ordinary folder: space and a name limit
// it knows; the largest file is told by the FAT family alone.
TEST(OutputRoomTest, AnOrdinaryFolderTellsItsSpaceAndLongestName) {
    TestFolder folder;
    const FolderRoom room = RoomOfFolder(".");
    EXPECT_TRUE(room.freeBytes.has_value());
    EXPECT_EQ(room.longestName, std::optional<std::uint64_t>(255));
    EXPECT_FALSE(room.largestFile.has_value()) << "no FAT here; a guess must not refuse large files";
}

TEST(OutputRoomTest, ANameOverTheFileSystemsLimitIsRefusedAndOneAtItIsTaken) {
    TestFolder folder;
    const std::string atLimit(255 - EncryptPrefix.size(), 'a');
    const std::string overLimit = atLimit + "b";
    WriteFileBytes(atLimit, "fits");
    WriteFileBytes(overLimit, "does not");
    PositionRecorder observer;
    const JobOutcome refused = RunEncryptJob("key", overLimit, overLimit, observer);
    EXPECT_EQ(refused, JR_OUTPUT_OPEN_FAILED);
    EXPECT_EQ(refused.refusal, Refusal::NameTooLong);
    EXPECT_EQ(refused.needed, 256u);
    EXPECT_EQ(refused.limit, 255u);
    EXPECT_EQ(observer.started, 0);
    EXPECT_EQ(FolderEntries(), (Entries{atLimit, overLimit}));

    EXPECT_EQ(RunEncryptJob("key", atLimit, atLimit, observer), JR_DONE);
    EXPECT_EQ(FolderEntries().size(), 3u);
}

// A small ext4 of its own, partly filled, with an older output that the job
// would replace: its space does not count, it stays until the end.
class SpaceRefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        disk = LoopDisk::Make(64 * kMiB, whyNot);
        if (!disk) GTEST_SKIP() << "needs a small file system of its own: " << whyNot;
        source = sourceFolder.Path() + "/film.bin";
        WriteFileBytes(source, std::string(40 * kMiB, 'f'));
        fs::current_path(disk->Folder());
        Fill("koD_film.bin", 30 * kMiB);
        const std::uint64_t free = disk->FreeBytes();
        ASSERT_GT(free, 18 * kMiB);
        Fill("other.bin", free - 18 * kMiB);
        ::sync();
        freeBefore = disk->FreeBytes();
    }
    void TearDown() override { fs::current_path(sourceFolder.Path()); }

    static void Fill(const std::string& name, std::uint64_t size) {
        std::ofstream file(name, std::ios::binary);
        const std::string chunk(kMiB, 'o');
        for (std::uint64_t done = 0; done < size; done += chunk.size()) {
            file.write(chunk.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(chunk.size(), size - done)));
        }
    }

    TestFolder sourceFolder;
    std::unique_ptr<LoopDisk> disk;
    std::string source;
    std::uint64_t freeBefore = 0;
};

TEST_F(SpaceRefusalTest, AFileLargerThanTheFreeSpaceIsRefusedBeforeItsFirstByte) {
    RunRecorder observer;
    const JobOutcome outcome = RunEncryptJob("key", source, "film.bin", observer);
    EXPECT_EQ(outcome, JR_OUTPUT_OPEN_FAILED);
    EXPECT_EQ(outcome.refusal, Refusal::NoSpace);
    EXPECT_EQ(outcome.needed, 40 * kMiB);
    EXPECT_EQ(outcome.limit, freeBefore) << "the older output's space is not counted as free";
    EXPECT_EQ(observer.started, 0);
    ::sync();
    EXPECT_EQ(disk->FreeBytes(), freeBefore) << "not a byte was written";
    EXPECT_EQ(FolderEntries(), (Entries{"koD_film.bin", "lost+found", "other.bin"}));
    EXPECT_EQ(fs::file_size("koD_film.bin"), 30 * kMiB);
}

TEST_F(SpaceRefusalTest, AFileThatFitsTheFreeSpaceIsWritten) {
    WriteFileBytes(source, std::string(10 * kMiB, 's'));
    RunRecorder observer;
    EXPECT_EQ(RunEncryptJob("key", source, "film.bin", observer), JR_DONE);
    EXPECT_EQ(fs::file_size("koD_film.bin"), 10 * kMiB);
}

}  // namespace
