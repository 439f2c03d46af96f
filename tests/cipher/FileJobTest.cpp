/*
 * Runs the whole file job on real files and checks what it leaves behind. A refused job must
 * return its result before it touches the observer or the folder. Enciphering writes "koD_" plus
 * the bare name, and deciphering writes "DekoD_" plus the whole input name. Expected contents come
 * from the per-byte cipher through Enciphered, so the job's block-wise work is measured against
 * it. Progress is checked both for an observer that takes single positions and for one that takes
 * whole runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cipher/ByteCipher.h"
#include "cipher/FileJob.h"
#include "tests/cipher/JobRecorder.h"
#include "tests/cipher/TestFolder.h"

namespace {

using Entries = std::vector<std::string>;

// Accented letters of Windows-1250, so the key bytes go above 0x80.
const std::string kKey = "Kľúč Žď";

// Reference output built byte by byte with EncipherByte. The key is made from typed text as the
// job makes it, and the optional is dereferenced unchecked, so keyText must be text FromTypedText
// accepts.
std::string Enciphered(const std::string& bytes, const std::string& keyText) {
    const CipherKey key = *CipherKey::FromTypedText(keyText);
    std::string result = bytes;
    for (char& byte : result) byte = static_cast<char>(EncipherByte(static_cast<std::uint8_t>(byte), key));
    return result;
}

class FileJobTest : public ::testing::Test {
protected:
    TestFolder folder;
};

// The cases fix the order of checks: key length, then key validity, then the name's prefix when
// deciphering, and only then opening the source. "kod_x" exists and still fails with JR_NO_PREFIX.
// The prefix must match "koD_" exactly, case and underscore included.
TEST_F(FileJobTest, ChecksKeyThenNameThenSourceBeforeOpeningAnything) {
    enum Direction {
        Encrypt,
        Decrypt
    };
    struct Case {
        Direction direction;
        std::string key;
        std::string name;
        JobResult expected;
    };
    const Case cases[] = {
        {Encrypt, "", "plain.txt", JR_KEY_TOO_SHORT},
        {Encrypt, "ab", "missing.txt", JR_KEY_TOO_SHORT},
        {Encrypt, "ťa", "plain.txt", JR_KEY_TOO_SHORT},      // 2 characters in 4 bytes
        {Encrypt, "日本", "missing.txt", JR_KEY_TOO_SHORT},  // length before validity
        {Encrypt, "日本語", "plain.txt", JR_KEY_INVALID},
        {Encrypt, "abc", "missing.txt", JR_INPUT_OPEN_FAILED},
        {Encrypt, "abc", "", JR_INPUT_OPEN_FAILED},
        {Decrypt, "ab", "kod_x", JR_KEY_TOO_SHORT},
        {Decrypt, "日本語", "kod_x", JR_KEY_INVALID},
        {Decrypt, "abc", "kod_x", JR_NO_PREFIX},
        {Decrypt, "abc", "KOD_x", JR_NO_PREFIX},
        {Decrypt, "abc", "koD-x", JR_NO_PREFIX},
        {Decrypt, "abc", "koD", JR_NO_PREFIX},
        {Decrypt, "abc", "", JR_NO_PREFIX},
        {Decrypt, "abc", "koD_missing", JR_INPUT_OPEN_FAILED},
    };
    // Every named source exists, so a JR_NO_PREFIX result cannot come from a missing file. The
    // snapshot taken next shows that no output or temporary file is left behind.
    for (const char* name : {"plain.txt", "kod_x", "KOD_x", "koD-x", "koD"}) WriteFileBytes(name, "source");
    const Entries before = FolderEntries();

    for (const Case& c : cases) {
        SCOPED_TRACE("key '" + c.key + "', name '" + c.name + "'");
        PositionRecorder observer;
        // Enciphering takes the name both as the path to open and as the bare name for the output.
        const JobResult result = c.direction == Encrypt ? RunEncryptJob(c.key, c.name, c.name, observer)
                                                        : RunDecryptJob(c.key, c.name, observer);
        EXPECT_EQ(result, c.expected);
        // A refused job never calls the observer, not even to say it started.
        EXPECT_EQ(observer.started, 0);
        EXPECT_TRUE(observer.positions.empty());
        EXPECT_EQ(FolderEntries(), before) << "a refused job must leave no file";
    }
}

// Sizes at the edges of the job's block, so a byte lost or doubled where two
// blocks meet shows.
TEST_F(FileJobTest, DecipheringTheEncipheredFileRestoresTheSource) {
    // The sizes cover empty, one byte, both sides of one block, and runs of several blocks ending
    // in a partial block of 3 bytes.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, FileJobBlockSize - 1, FileJobBlockSize,
                             FileJobBlockSize + 1, 2 * FileJobBlockSize + 3, 9 * FileJobBlockSize + 3}) {
        SCOPED_TRACE(size);
        const std::string source = RandomBytes(size, static_cast<unsigned>(size));
        WriteFileBytes("plan.txt", source);
        RunRecorder observer;

        ASSERT_EQ(RunEncryptJob(kKey, "plan.txt", "plan.txt", observer), JR_DONE);
        // The output name is the whole input name behind "DekoD_", so the "koD_" prefix is kept
        // rather than stripped.
        ASSERT_EQ(RunDecryptJob(kKey, "koD_plan.txt", observer), JR_DONE);

        // The same observer serves both jobs, so 2 means one start for each.
        EXPECT_EQ(observer.started, 2);
        EXPECT_TRUE(FileHolds("koD_plan.txt", Enciphered(source, kKey)));
        EXPECT_TRUE(FileHolds("DekoD_koD_plan.txt", source));
        // Exactly three entries, so neither job leaves a temporary file.
        EXPECT_EQ(FolderEntries(), (Entries{"DekoD_koD_plan.txt", "koD_plan.txt", "plan.txt"}));
    }
}

// The prefix is added even when the name already carries it. "koD_" with nothing after it is still
// accepted for deciphering and gives "DekoD_koD_".
TEST_F(FileJobTest, OutputNamesArePrefixAndNameJoined) {
    WriteFileBytes("koD_plan.txt", "abc");
    WriteFileBytes("koD_", "abc");
    PositionRecorder observer;
    EXPECT_EQ(RunEncryptJob("key", "koD_plan.txt", "koD_plan.txt", observer), JR_DONE);
    EXPECT_EQ(RunDecryptJob("key", "koD_", observer), JR_DONE);
    EXPECT_EQ(FolderEntries(), (Entries{"DekoD_koD_", "koD_", "koD_koD_plan.txt", "koD_plan.txt"}));
}

// Enciphering opens the source by its path; the output goes to the current
// folder, named after the bare name.
TEST_F(FileJobTest, EncipheringReadsTheSourceByItsPath) {
    MakeFolder("elsewhere");
    WriteFileBytes("elsewhere/plan.txt", "far away");
    const std::string path = std::filesystem::absolute("elsewhere/plan.txt").string();
    PositionRecorder observer;
    // The output name comes from the third argument, here the bare "plan.txt", not from the
    // absolute path.
    ASSERT_EQ(RunEncryptJob("key", path, "plan.txt", observer), JR_DONE);
    EXPECT_TRUE(FileHolds("koD_plan.txt", Enciphered("far away", "key")));
    EXPECT_EQ(FolderEntries("elsewhere"), Entries{"plan.txt"});
}

// Deciphering does not check the key. A wrong key still gives JR_DONE and a file of the source's
// length whose bytes differ from the source.
TEST_F(FileJobTest, AnotherKeyDeciphersToOtherBytesOfTheSameLength) {
    const std::string source = RandomBytes(5000, 3);
    WriteFileBytes("plan.txt", source);
    PositionRecorder observer;
    ASSERT_EQ(RunEncryptJob("right key", "plan.txt", "plan.txt", observer), JR_DONE);
    ASSERT_EQ(RunDecryptJob("wrong key", "koD_plan.txt", observer), JR_DONE);
    const std::optional<std::string> deciphered = ReadFileBytes("DekoD_koD_plan.txt");
    ASSERT_TRUE(deciphered.has_value());
    EXPECT_EQ(deciphered->size(), source.size());
    EXPECT_NE(*deciphered, source);
}

// An observer that knows only the per-byte call sees one per byte.
TEST_F(FileJobTest, ReportsEveryBytePositionToAPerByteObserver) {
    // Byte i must report i * 101 / size. For size 100, byte 99 gives 9999 / 100 = 99; for size
    // 1000, byte 999 gives 100. Positions therefore run from 0 to 100, and size 0 reports nothing
    // and never divides.
    for (std::size_t size : {0, 1, 2, 100, 101, 1000}) {
        SCOPED_TRACE(size);
        WriteFileBytes("plan.txt", RandomBytes(size, 5));
        PositionRecorder observer;
        ASSERT_EQ(RunEncryptJob("key", "plan.txt", "plan.txt", observer), JR_DONE);
        EXPECT_EQ(observer.started, 1);
        ASSERT_EQ(observer.positions.size(), size);
        for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(observer.positions[i], int(i * 101 / size)) << "byte " << i;
    }
}

TEST_F(FileJobTest, ReportsRunsPerBlock) {
    // Small files run on the calling thread alone, large ones on two.
    for (std::size_t size : {FileJobBlockSize - 1, FileJobBlockSize, FileJobBlockSize + 1, 3 * FileJobBlockSize + 7,
                             9 * FileJobBlockSize + 7}) {
        SCOPED_TRACE(size);
        WriteFileBytes("plan.txt", RandomBytes(size, 9));
        RunRecorder observer;
        ASSERT_EQ(RunEncryptJob("key", "plan.txt", "plan.txt", observer), JR_DONE);
        // The runs must be contiguous and follow the same formula. A run may end before its
        // position changes only at a multiple of FileJobBlockSize.
        ExpectRunsFollowFormula(observer, size, FileJobBlockSize);
    }
}

}  // namespace
