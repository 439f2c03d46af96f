// What cannot fit is refused before the first byte, with the figures.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "cipher/FileJob.h"
#include "cipher/FileSystemKind.h"
#include "cipher/OutputRoom.h"
#include "tests/cipher/JobRecorder.h"
#include "tests/cipher/LoopDisk.h"
#include "tests/cipher/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::string>;

// Sizes in the cases are whole multiples of this 2^20 bytes (1048576), so 18 * kMiB is 18874368.
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// 2^32 - 1 (4294967295) is the largest file the FAT cases allow, so kFatLargest + 1 is the first
// size refused as too large.
constexpr std::uint64_t kFatLargest = (std::uint64_t{1} << 32) - 1;

// "koD_" and 200 'é': 404 bytes, 204 UTF-16 units.
const std::string kLongAccented = "koD_" + [] {
    std::string accented;
    // Each "é" adds two bytes, so the name is over 255 bytes but under 255 UTF-16 units: it fits
    // only where the folder counts in UTF-16.
    for (int i = 0; i < 200; ++i) accented += "é";
    return accented;
}();

// The cases read a FolderRoom as free bytes, largest file, longest name, the unit names are
// counted in, and the process's file size limit, where an empty optional means nothing is known of
// that limit.
TEST(OutputRoomTest, EachLimitRefusesWithItsFigures) {
    // 18 MiB free, files up to 2^32 - 1 bytes, names up to 255 bytes, and no process limit.
    const FolderRoom fat{18 * kMiB, kFatLargest, 255, NameUnit::Byte, std::nullopt};
    // The same figures as fat, but a name's length is counted in UTF-16 units.
    const FolderRoom utf16{18 * kMiB, kFatLargest, 255, NameUnit::Utf16, std::nullopt};
    // Exactly at the 255 limit; name + "x" is 256 and one over, and "folder/" + name is 262 bytes
    // in all but 255 in its last part.
    const std::string name(255, 'n');
    // The order of checks shows in two cases: a 40 MiB file with a 256-byte name is refused for
    // its name, not its size; and 5 MiB over both a 4 MiB largest file and a 1 MiB process limit
    // is refused as FileTooLarge with limit 4 MiB.
    const struct {
        const char* what;
        FolderRoom room;
        std::uint64_t size;
        std::string name;
        Refusal refusal;
        // The name's length in the folder's unit, or the file's size, by which refusal applies; it
        // is checked only when a refusal is expected.
        std::uint64_t needed;
        // For the UTF-16 case, kLongAccented plus 52 'e' is 204 + 52 = 256 units against 255.
        std::uint64_t limit;
    } cases[] = {
        {"fits", fat, 18 * kMiB, name, Refusal::None, 0, 0},
        {"a byte more than is free", fat, 18 * kMiB + 1, "koD_a", Refusal::NoSpace, 18 * kMiB + 1, 18 * kMiB},
        {"larger than the file system holds",
         {std::nullopt, kFatLargest, 255, NameUnit::Byte, std::nullopt},
         kFatLargest + 1,
         "koD_film",
         Refusal::FileTooLarge,
         kFatLargest + 1,
         kFatLargest},
        {"the largest file it holds",
         {std::nullopt, kFatLargest, 255, NameUnit::Byte, std::nullopt},
         kFatLargest,
         "koD_film",
         Refusal::None,
         0,
         0},
        {"a name a byte too long", fat, 1, name + "x", Refusal::NameTooLong, 256, 255},
        {"only the name's last part counts", fat, 1, "folder/" + name, Refusal::None, 0, 0},
        {"the name decides first", fat, 40 * kMiB, name + "x", Refusal::NameTooLong, 256, 255},
        {"nothing known, nothing refused", {}, kFatLargest * 2, name + name, Refusal::None, 0, 0},
        {"over the process's file size limit",
         {kFatLargest, std::nullopt, 255, NameUnit::Byte, 10 * kMiB},
         10 * kMiB + 1,
         "koD_film",
         Refusal::ProcessFileLimit,
         10 * kMiB + 1,
         10 * kMiB},
        {"at the process's file size limit",
         {kFatLargest, std::nullopt, 255, NameUnit::Byte, 10 * kMiB},
         10 * kMiB,
         "koD_film",
         Refusal::None,
         0,
         0},
        {"the file system's largest file before the process's limit",
         {kFatLargest, 4 * kMiB, 255, NameUnit::Byte, 1 * kMiB},
         5 * kMiB,
         "koD_film",
         Refusal::FileTooLarge,
         5 * kMiB,
         4 * kMiB},
        {"400 bytes of 200 'é' fit where names count UTF-16", utf16, 1, kLongAccented, Refusal::None, 0, 0},
        {"and one unit too many does not", utf16, 1, kLongAccented + std::string(52, 'e'),
         Refusal::NameTooLongInCharacters, 256, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty optional means the file may be written; nothing is refused where no limit is
        // known, even at 2 * kFatLargest.
        const std::optional<JobOutcome> refusal = RefusalFor(c.room, c.size, c.name);
        if (c.refusal == Refusal::None) {
            EXPECT_FALSE(refusal.has_value());
            continue;
        }
        // ASSERT ends the whole test, not only this case, because dereferencing an absent outcome
        // below would be undefined.
        ASSERT_TRUE(refusal.has_value());
        // Every refusal reports as a failed output open; which limit was hit is carried separately
        // in refusal.
        EXPECT_EQ(refusal->result, JR_OUTPUT_OPEN_FAILED);
        EXPECT_EQ(refusal->refusal, c.refusal);
        // For "a byte more than is free" needed is 18874369 and limit 18874368.
        EXPECT_EQ(refusal->needed, c.needed);
        EXPECT_EQ(refusal->limit, c.limit);
    }
}

// As the file system counts: bytes, or UTF-16 units, where a character
// beyond the first plane takes two and a byte of no character one.
TEST(OutputRoomTest, ANamesLengthIsCountedInTheFileSystemsUnits) {
    // Each name's expected length is given both in bytes and in UTF-16 units.
    const struct {
        const char* what;
        std::string name;
        std::uint64_t bytes;
        std::uint64_t units;
    } cases[] = {
        {"ASCII", "koD_notes.txt", 13, 13},
        {"two-byte letters", "é\xC5\xA1", 4, 2},
        {"a three-byte character", "\xE2\x82\xAC", 3, 1},
        {"beyond the first plane",
         "\xF0\x9F\x98\x80"
         "a",
         5, 3},
        {"a lone continuation byte",
         "\x80"
         "a",
         2, 2},
        {"a character cut short", "a\xE2\x82", 3, 3},
        {"a lead byte that starts nothing", "\xC0\xAF", 2, 2},
        {"empty", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In bytes the length is just the string's size, valid UTF-8 or not.
        EXPECT_EQ(NameLength(c.name, NameUnit::Byte), c.bytes);
        // A four-byte sequence counts two units, so "\xF0\x9F\x98\x80a" is 3; a cut-short sequence
        // or a lead byte that starts nothing counts each byte as one unit, so "a\xE2\x82" is 3.
        EXPECT_EQ(NameLength(c.name, NameUnit::Utf16), c.units);
    }
}

// FUSE file systems are told apart by the type their mount line gives.
TEST(OutputRoomTest, TheMountTableTellsWhichFuseFileSystemsCountInUtf16) {
    // Lines in the mountinfo layout: the device's major:minor is the third field, and the type and
    // source follow the lone "-", after however many optional fields such as "shared:1" or
    // "master:3".
    const std::string table =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 0:45 / /media/stick rw,nosuid - fuseblk /dev/sdb1 rw,user_id=0\n"
        "41 22 0:46 / /media/fat rw master:3 - fuse.fusefat /dev/loop1 rw\n"
        "42 22 0:47 / /net rw - fuse.sshfs host:/ rw\n";
    // makedev(0, 45) matches "0:45", the line of the fuseblk mount.
    EXPECT_EQ(MountOf(makedev(0, 45), table).type, "fuseblk");
    EXPECT_EQ(MountOf(makedev(0, 45), table).source, "/dev/sdb1");
    EXPECT_EQ(MountOf(makedev(0, 46), table).type, "fuse.fusefat");
    EXPECT_EQ(MountOf(makedev(0, 47), table).type, "fuse.sshfs");
    // A device with no line gives an empty type.
    EXPECT_EQ(MountOf(makedev(0, 48), table).type, "");
    const struct {
        const char* type;
        bool utf16;
    } types[] = {
        {"fuseblk", true},        {"fuseblk.ntfs-3g", true}, {"fuse.ntfs-3g", true},     {"fuse.exfat", true},
        {"fuse.fusefat", true},   {"fuse.sshfs", false},     {"fuse.gvfsd-fuse", false}, {"fuse", false},
        {"fuse.ntfs-3gx", false}, {"ext4", false},
    };
    // The table shows that whole subtypes are matched, not prefixes: "fuse.ntfs-3gx" and a bare
    // "fuse" do not count in UTF-16.
    for (const auto& t : types) EXPECT_EQ(FuseTypeCountsInUtf16(t.type), t.utf16) << t.type;
}

// A driver that names no type is known by the boot sector of its source.
TEST(OutputRoomTest, ABootSectorTellsAFileSystemThatCountsInUtf16) {
    // A zeroed 512-byte sector with name written at offset.
    const auto sector = [](std::size_t offset, std::string_view name) {
        std::string bytes(512, '\0');
        bytes.replace(offset, name.size(), name);
        return bytes;
    };
    // Offset 3 is the OEM name field, which NTFS and exFAT set to their own names.
    EXPECT_TRUE(BootSectorCountsInUtf16(sector(3, "NTFS    ")));
    EXPECT_TRUE(BootSectorCountsInUtf16(sector(3, "EXFAT   ")));
    // Offset 54 holds the type field of a FAT12/16 boot sector, and 82 that of FAT32.
    EXPECT_TRUE(BootSectorCountsInUtf16(sector(54, "FAT16   ")));
    EXPECT_TRUE(BootSectorCountsInUtf16(sector(82, "FAT32   ")));
    // Any other name at offset 3 is not taken as a type.
    EXPECT_FALSE(BootSectorCountsInUtf16(sector(3, "mkfs.fat")));
    EXPECT_FALSE(BootSectorCountsInUtf16(std::string(512, '\0')));
    // Input shorter than a sector is answered false.
    EXPECT_FALSE(BootSectorCountsInUtf16("NTF"));
}

// A file larger than the process may write (ulimit -f) is refused before
// its first byte, saying so, not as a file system's limit after a write.
TEST(OutputRoomTest, AFileOverTheProcesssFileSizeLimitIsRefusedSayingSo) {
    TestFolder folder;
    WriteFileBytes("film.bin", std::string(3 * 4096, 'f'));
    const auto child = RunJobInChild(
        [] {
            // An 8192-byte RLIMIT_FSIZE, set only in the child, against a 12288-byte source (3 *
            // 4096).
            const rlimit small{8192, 8192};
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        },
        [](IJobObserver& observer) { return RunEncryptJob("key", "film.bin", "film.bin", observer); });
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->result, JR_OUTPUT_OPEN_FAILED);
    EXPECT_EQ(child->refusal, Refusal::ProcessFileLimit);
    // started false: the job refused before it began writing.
    EXPECT_FALSE(child->started);
    // Only the source is left: no output and no temporary file.
    EXPECT_EQ(FolderEntries(), (Entries{"film.bin"}));
}

// A small tmpfs of its own, unmounted when the test ends.
class SmallMemoryDisk {
public:
    // mkdir's result is ignored; the mount needs root, and Mounted reports whether it took.
    SmallMemoryDisk() {
        ::mkdir("disk", 0700);
        m_mounted = ::mount("tmpfs", "disk", "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallMemoryDisk() {
        // MNT_DETACH lets the unmount go through even while something under it is still open.
        if (m_mounted) ::umount2("disk", MNT_DETACH);
    }
    // Not copyable, so that only one object unmounts the disk.
    SmallMemoryDisk(const SmallMemoryDisk&) = delete;
    SmallMemoryDisk& operator=(const SmallMemoryDisk&) = delete;
    bool Mounted() const { return m_mounted; }

private:
    bool m_mounted = false;
};

// A full FAT through FUSE refuses a write with EPERM: where the folder has
// no space left, the user hears "no space", and otherwise what was said.
TEST(OutputRoomTest, ARefusedWriteInAFullFolderMeansNoSpace) {
    if (!RunningAsRoot()) GTEST_SKIP() << "a file system of its own to fill needs root to mount";
    TestFolder folder;
    const SmallMemoryDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs could be mounted here";
    // Asked before filling: with space left, EPERM is passed on unchanged.
    EXPECT_EQ(WriteErrorAsMeant(EPERM, "disk"), EPERM) << "space is left: the refusal is what it says";
    {
        std::ofstream fill("disk/fill", std::ios::binary);
        const std::string chunk(4096, 'f');
        // 100 chunks of 4096 bytes is 400 KiB, more than the 256 KiB disk holds; each flush makes
        // a failed write stop the loop where the disk ran out.
        for (int i = 0; i < 100 && fill.write(chunk.data(), chunk.size()); ++i) fill.flush();
    }
    const struct {
        int error;
        int meant;
    } cases[] = {{EPERM, ENOSPC}, {EACCES, ENOSPC}, {EIO, EIO}, {EROFS, EROFS}};
    for (const auto& c : cases) EXPECT_EQ(WriteErrorAsMeant(c.error, "disk"), c.meant) << c.error;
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
    // The output name is EncryptPrefix plus the source's name, so atLimit's output is 255 bytes
    // and overLimit's 256.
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
    // The refusal left nothing behind: only the two sources are there.
    EXPECT_EQ(FolderEntries(), (Entries{atLimit, overLimit}));

    EXPECT_EQ(RunEncryptJob("key", atLimit, atLimit, observer), JR_DONE);
    // The two sources and atLimit's output.
    EXPECT_EQ(FolderEntries().size(), 3u);
}

// A small ext4 of its own, partly filled, with an older output that the job
// would replace: its space does not count, it stays until the end.
class SpaceRefusalTest : public ::testing::Test {
protected:
    // A 64 MiB disk with a 30 MiB older output and 18 MiB left: were the older output's space
    // counted, 48 MiB would seem free and the 40 MiB source would be taken.
    void SetUp() override {
        std::string whyNot;
        disk = LoopDisk::Make(64 * kMiB, whyNot);
        // A skip in SetUp skips the test's body as well.
        if (!disk) GTEST_SKIP() << "needs a small file system of its own: " << whyNot;
        source = sourceFolder.Path() + "/film.bin";
        WriteFileBytes(source, std::string(40 * kMiB, 'f'));
        fs::current_path(disk->Folder());
        Fill("koD_film.bin", 30 * kMiB);
        const std::uint64_t free = disk->FreeBytes();
        // Checked before the subtraction on the next line, which would otherwise wrap below zero.
        ASSERT_GT(free, 18 * kMiB);
        Fill("other.bin", free - 18 * kMiB);
        ::sync();
        freeBefore = FreeForThisProcess();
    }

    // The reserve of ext is the privileged's to use, as cp does.
    std::uint64_t FreeForThisProcess() const {
        struct statvfs status {};
        if (::statvfs(disk->Folder().c_str(), &status) != 0) return 0;
        // f_bfree counts the reserved blocks and f_bavail does not; either is in fragments of
        // f_frsize bytes, and 0 is returned if the call fails.
        return (RunningAsRoot() ? status.f_bfree : status.f_bavail) * status.f_frsize;
    }
    // Moves the current folder off the loop disk before the fixture's members are destroyed.
    void TearDown() override { fs::current_path(sourceFolder.Path()); }

    static void Fill(const std::string& name, std::uint64_t size) {
        std::ofstream file(name, std::ios::binary);
        const std::string chunk(kMiB, 'o');
        // Whole 1 MiB chunks, the last one cut to what remains: 2.5 MiB is written as 1, 1 and 0.5
        // MiB.
        for (std::uint64_t done = 0; done < size; done += chunk.size()) {
            file.write(chunk.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(chunk.size(), size - done)));
        }
    }

    // Declared before disk, so destroyed after it.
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
    // 18 MiB less whatever the file system itself took, measured after sync.
    EXPECT_EQ(outcome.limit, freeBefore) << "the older output's space is not counted as free";
    EXPECT_EQ(observer.started, 0);
    ::sync();
    EXPECT_EQ(FreeForThisProcess(), freeBefore) << "not a byte was written";
    // lost+found is the new ext4 file system's own folder.
    EXPECT_EQ(FolderEntries(), (Entries{"koD_film.bin", "lost+found", "other.bin"}));
    // The older output is untouched.
    EXPECT_EQ(fs::file_size("koD_film.bin"), 30 * kMiB);
}

// Root may use the blocks ext keeps back: a file that fits only with them
// is written for root, as cp writes it, and refused for anyone else.
TEST_F(SpaceRefusalTest, TheReservedBlocksCountForRootAlone) {
    const std::uint64_t others = disk->FreeBytes();
    const std::uint64_t all = FreeForThisProcess();
    // Runs only where root's free space exceeds what others may use by over 1 MiB.
    if (!RunningAsRoot() || all <= others + kMiB) GTEST_SKIP() << "needs root and a file system with a reserve";
    // others + 0.5 MiB fits only with the reserve.
    WriteFileBytes(source, std::string(others + kMiB / 2, 's'));
    const auto asUser = RunJobInChild(
        [] {}, [&](IJobObserver& observer) { return RunEncryptJob("key", source, "film.bin", observer); });
    ASSERT_TRUE(asUser.has_value());
    // The run in the child is refused, while the same job run directly, as root, is written.
    EXPECT_EQ(asUser->refusal, Refusal::NoSpace) << "another user may not use the reserve";
    RunRecorder observer;
    EXPECT_EQ(RunEncryptJob("key", source, "film.bin", observer), JR_DONE);
    EXPECT_EQ(fs::file_size("koD_film.bin"), others + kMiB / 2);
}

TEST_F(SpaceRefusalTest, AFileThatFitsTheFreeSpaceIsWritten) {
    // 10 MiB fits in the 18 MiB free, replacing the 30 MiB older output.
    WriteFileBytes(source, std::string(10 * kMiB, 's'));
    RunRecorder observer;
    EXPECT_EQ(RunEncryptJob("key", source, "film.bin", observer), JR_DONE);
    EXPECT_EQ(fs::file_size("koD_film.bin"), 10 * kMiB);
}

}  // namespace
