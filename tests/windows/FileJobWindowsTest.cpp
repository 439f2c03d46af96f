// The file job on Windows, on real files through the W functions: the
// reference bytes, names in any script and at any length, whole or nothing,
// and the sharing rules. Run under Wine here; the docs say what Wine could
// not show.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "cipher/CipherKey.h"
#include "cipher/FileJob.h"
#include "cipher/KeyedTransform.h"
#include "cipher/windows/WideText.h"
#include "cipher/windows/WinHandle.h"
#include "lang/UiLanguage.h"
#include "outcome/OutcomeText.h"
#include "tests/windows/WindowsTestFolder.h"

namespace {

// The key holds a letter outside ASCII, so the typed text goes through more than plain ASCII.
const std::string kKey = "mačka2001";

// Records only whether the job reported its start and ignores all progress.
class QuietObserver : public IJobObserver {
public:
    void OnJobStarted() override { started = true; }
    void OnJobProgress(int) override {}
    void OnJobProgressRun(int, std::uint64_t) override {}
    bool started = false;
};

// Asks for a stop once the job has begun to report, so that the job fails
// after both files were open and some bytes were written.
class StoppingObserver : public QuietObserver {
public:
    // Holds a reference, so the stop_source must outlive the observer.
    explicit StoppingObserver(std::stop_source& stop) : m_stop(stop) {}
    // Every progress-run report requests a stop. Requests after the first change nothing.
    void OnJobProgressRun(int, std::uint64_t) override { m_stop.request_stop(); }

private:
    std::stop_source& m_stop;
};

// Builds the reference output in memory with the same key through KeyedTransform. The output is
// exactly as long as the input.
std::vector<std::uint8_t> Enciphered(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> out(bytes.size());
    KeyedTransform::Enciphering(*CipherKey::FromTypedText(kKey)).Apply(bytes.data(), out.data(), bytes.size());
    return out;
}

// OPEN_EXISTING opens only a file that is already there. The sharing argument decides which later
// opens by others can succeed.
WinHandle OpenHeld(const std::string& path, DWORD access, DWORD sharing) {
    return WinHandle(::CreateFileW(FullWidePath(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The job's own files only: the source, and an output where it succeeded.
// A hidden temporary left behind would show here.
void ExpectOnly(const WindowsTestFolder& folder, std::vector<std::string> expected) {
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// The sizes cover an empty file, one byte, each side of a block edge and a ragged tail: 9 * kBlock
// + 7 is nine full blocks plus 7 bytes.
TEST(FileJobWindows, EveryBlockEdgeGivesTheReferenceBytesAndDeciphersBack) {
    constexpr std::size_t kBlock = FileJobBlockSize;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 9 * kBlock + 7}) {
        SCOPED_TRACE(size);
        WindowsTestFolder folder;
        const std::vector<std::uint8_t> plain = SampleBytes(size);
        folder.Write("plan.txt", plain);
        QuietObserver observer;
        // The source goes in by full path and bare name, and the output is named with koD_ in
        // front. The decrypt job gets only the relative output name, which resolves against the
        // current directory.
        ASSERT_EQ(RunEncryptJob(kKey, folder.Path() + "plan.txt", "plan.txt", observer).result, JR_DONE);
        EXPECT_EQ(folder.Read("koD_plan.txt"), Enciphered(plain));
        ASSERT_EQ(RunDecryptJob(kKey, "koD_plan.txt", observer).result, JR_DONE);
        // Deciphering puts DekoD_ in front of the name it was given.
        EXPECT_EQ(folder.Read("DekoD_koD_plan.txt"), plain);
        ExpectOnly(folder, {"plan.txt", "koD_plan.txt", "DekoD_koD_plan.txt"});
    }
}

TEST(FileJobWindows, NamesInAnyScriptAndPathsBeyondTheOldLimitAreTransformed) {
    // This is 120 + 1 + 120 + 1 + 40 = 282 characters before "long\" and "\file.txt" are added,
    // already past the 260-character MAX_PATH.
    const std::string deep = std::string(120, 'a') + "\\" + std::string(120, 'b') + "\\" + std::string(40, 'c');
    for (const std::string& name :
         std::vector<std::string>{"plán účtov.txt", "Ελληνικά.txt", "Русский.doc", "日本語.pdf", "😀 emoji.bin",
                                  "long\\" + deep + "\\file.txt"}) {
        SCOPED_TRACE(name);
        WindowsTestFolder folder;
        // Splits at the last backslash: "long\...\ccc\file.txt" gives the subfolder
        // "long\...\ccc\" and the bare name "file.txt". A name without a backslash gives an empty
        // subfolder.
        const std::size_t slash = name.rfind('\\');
        const std::string subfolder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
        const std::string bare = name.substr(subfolder.size());
        if (!subfolder.empty()) {
            ASSERT_TRUE(std::filesystem::create_directories(FullWidePath(folder.Path() + subfolder)));
        }
        const std::vector<std::uint8_t> plain = SampleBytes(4096);
        folder.Write(name, plain);
        // The current directory becomes the source's own folder, so the decrypt job's relative
        // "koD_" name finds the output there.
        ASSERT_TRUE(::SetCurrentDirectoryW(FullWidePath(folder.Path() + subfolder).c_str()));
        QuietObserver observer;
        ASSERT_EQ(RunEncryptJob(kKey, folder.Path() + name, bare, observer).result, JR_DONE);
        ASSERT_EQ(RunDecryptJob(kKey, "koD_" + bare, observer).result, JR_DONE);
        EXPECT_EQ(folder.Read(subfolder + "koD_" + bare), Enciphered(plain));
        EXPECT_EQ(folder.Read(subfolder + "DekoD_koD_" + bare), plain);
        ::SetCurrentDirectoryW(FullWidePath(folder.Path()).c_str());
    }
}

TEST(FileJobWindows, AFileOpenForWritingElsewhereIsRefusedWithItsOwnCause) {
    WindowsTestFolder folder;
    folder.Write("report.docx", SampleBytes(1000));
    // As an office suite holds its document: open for writing, others may read.
    const WinHandle held = OpenHeld(folder.Path() + "report.docx", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_TRUE(held.IsOpen());
    QuietObserver observer;
    // The held handle has write access, so any later open must allow FILE_SHARE_WRITE. The sharing
    // violation shows the job does not read a file another program is writing.
    const JobOutcome outcome = RunEncryptJob(kKey, folder.Path() + "report.docx", "report.docx", observer);
    EXPECT_EQ(outcome.result, JR_INPUT_OPEN_FAILED);
    EXPECT_EQ(outcome.error, static_cast<int>(ERROR_SHARING_VIOLATION));
    // The refusal comes before OnJobStarted.
    EXPECT_FALSE(observer.started);
    const std::string sentence = OutcomeSentence(outcome, true, *BuiltInTextTable(UILANG_ENGLISH), UILANG_ENGLISH);
    EXPECT_NE(sentence.find("Another program has the file open"), std::string::npos) << sentence;
    ExpectOnly(folder, {"report.docx"});
}

TEST(FileJobWindows, AJobStoppedAfterItsFirstBlocksLeavesNothing) {
    WindowsTestFolder folder;
    // Twelve blocks leave room for the stop to arrive after the first report and well before the
    // end.
    folder.Write("big.bin", SampleBytes(12 * FileJobBlockSize));
    folder.Write("koD_big.bin", {'o', 'l', 'd'});
    std::stop_source stop;
    StoppingObserver observer(stop);
    // The observer requests the stop at the first progress-run report, so the job is stopped with
    // both files open and some bytes written.
    EXPECT_EQ(RunEncryptJob(kKey, folder.Path() + "big.bin", "big.bin", observer, stop.get_token()).result, JR_STOPPED);
    EXPECT_EQ(folder.Read("koD_big.bin"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    ExpectOnly(folder, {"big.bin", "koD_big.bin"});
}

TEST(FileJobWindows, AnOlderOutputIsReplacedWholeUnlessAnotherProgramHoldsIt) {
    WindowsTestFolder folder;
    const std::vector<std::uint8_t> plain = SampleBytes(100);
    folder.Write("a.txt", plain);
    // At 5000 bytes the older output is longer than the 100-byte new one, so writing over it
    // without truncating would leave a tail.
    folder.Write("koD_a.txt", SampleBytes(5000));
    QuietObserver observer;
    ASSERT_EQ(RunEncryptJob(kKey, folder.Path() + "a.txt", "a.txt", observer).result, JR_DONE);
    EXPECT_EQ(folder.Read("koD_a.txt"), Enciphered(plain));  // no stale tail

    const std::vector<std::uint8_t> older = folder.Read("koD_a.txt");
    {
        // Held without leave to delete: the name cannot be given to another file.
        const WinHandle held = OpenHeld(folder.Path() + "koD_a.txt", GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(held.IsOpen());
        // The new 200-byte source would change the output if the job could replace it.
        folder.Write("a.txt", SampleBytes(200));
        const JobOutcome outcome = RunEncryptJob(kKey, folder.Path() + "a.txt", "a.txt", observer);
        EXPECT_NE(outcome.result, JR_DONE);
        EXPECT_NE(outcome.error, 0);
    }
    // The held handle has closed at the end of the block, so this read sees what the failed job
    // left.
    EXPECT_EQ(folder.Read("koD_a.txt"), older);
    ExpectOnly(folder, {"a.txt", "koD_a.txt"});
}

TEST(FileJobWindows, WhatCannotBeAnOutputIsRefusedBeforeTheFirstByte) {
    WindowsTestFolder folder;
    folder.Write("plan.txt", SampleBytes(10));
    // A directory sits where the output would go, which the job must refuse with ERROR_DIRECTORY.
    ASSERT_TRUE(::CreateDirectoryW(FullWidePath(folder.Path() + "koD_plan.txt").c_str(), nullptr));
    QuietObserver observer;
    const JobOutcome intoFolder = RunEncryptJob(kKey, folder.Path() + "plan.txt", "plan.txt", observer);
    EXPECT_EQ(intoFolder.result, JR_OUTPUT_OPEN_FAILED);
    EXPECT_EQ(intoFolder.error, static_cast<int>(ERROR_DIRECTORY));

    folder.Write("notes.txt", SampleBytes(10));
    folder.Write("koD_notes.txt", {'k', 'e', 'e', 'p'});
    // The read-only attribute is set back to normal at the end of the test.
    ASSERT_TRUE(::SetFileAttributesW(FullWidePath(folder.Path() + "koD_notes.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    const JobOutcome readOnly = RunEncryptJob(kKey, folder.Path() + "notes.txt", "notes.txt", observer);
    EXPECT_EQ(readOnly.result, JR_OUTPUT_OPEN_FAILED);
    EXPECT_EQ(folder.Read("koD_notes.txt"), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    // The same observer served both jobs, so neither refused job ever reported a start.
    EXPECT_FALSE(observer.started);
    ::SetFileAttributesW(FullWidePath(folder.Path() + "koD_notes.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
