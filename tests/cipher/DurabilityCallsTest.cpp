// The job's promises about the disk, held through the calls it makes (see
// ObservedCalls.h), on any machine and without root: the output is flushed
// before it gets its name, a stop asked for during that flush wins, the
// writes wait for the disk as they go, and an unnamed temporary file shows
// no name in the folder until the output has its own.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "AtomicOutputFile.h"  // cipher/posix or cipher/windows
#include "cipher/FileDescriptor.h"
#include "cipher/FileJob.h"
#include "tests/cipher/ObservedCalls.h"
#include "tests/cipher/TestFolder.h"

namespace {

using Entries = std::vector<std::string>;

constexpr std::uint64_t kBlock = FileJobBlockSize;
const std::string kOlderOutput = "an older output";

struct Size {
    const char* name;
    std::uint64_t bytes;
};
// Both ways the job runs: a small file on the calling thread alone, a
// larger one on two threads.
const Size kSizes[] = {{"a small file", 3 * kBlock + 11}, {"a larger file", 9 * kBlock + 5}};

class Silent : public IJobObserver {
public:
    void OnJobStarted() override {}
    void OnJobProgress(int) override {}
    void OnJobProgressRun(int, std::uint64_t) override {}
};

bool FolderTakesUnnamedFiles() {
    FileDescriptor probe(::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    return probe.IsOpen();
}

bool Publishes(const ObservedCall& call) {
    return call.kind == CallKind::Link || call.kind == CallKind::Rename;
}

TEST(DurabilityCallsTest, TheWholeOutputIsFlushedBeforeItGetsItsName) {
    for (const Size& size : kSizes) {
        for (const bool older : {false, true}) {
            SCOPED_TRACE(::testing::Message() << size.name << (older ? ", over an older output" : ", a free name"));
            TestFolder folder;
            WriteFileBytes("plan.bin", RandomBytes(size.bytes, 3));
            if (older) WriteFileBytes("koD_plan.bin", kOlderOutput);
            Silent observer;
            CallRecorder recorder;
            ASSERT_EQ(RunEncryptJob("key", "plan.bin", "plan.bin", observer), JR_DONE);
            const std::vector<ObservedCall> calls = recorder.Calls();

            const auto flush = std::find_if(calls.begin(), calls.end(), [&](const ObservedCall& call) {
                return call.kind == CallKind::Fsync && call.fileSize == size.bytes;
            });
            ASSERT_NE(flush, calls.end()) << "no fsync of the whole output";
            EXPECT_EQ(std::find_if(calls.begin(), flush, Publishes), flush) << "a name was given before the flush";
            EXPECT_NE(std::find_if(flush, calls.end(), Publishes), calls.end()) << "no name given after it";
            EXPECT_EQ(NamedWithoutAFlush(calls), Entries{}) << "named with no flush after the last write";
        }
    }
}

TEST(DurabilityCallsTest, AStopAskedForDuringTheFlushWins) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.name);
        TestFolder folder;
        WriteFileBytes("plan.bin", RandomBytes(size.bytes, 5));
        WriteFileBytes("koD_plan.bin", kOlderOutput);
        const Entries before = FolderEntries();
        std::stop_source stop;
        Silent observer;
        CallRecorder recorder([&stop](const ObservedCall& call) {
            if (call.kind == CallKind::Fsync) stop.request_stop();
        });
        EXPECT_EQ(RunEncryptJob("key", "plan.bin", "plan.bin", observer, stop.get_token()), JR_STOPPED);
        const std::vector<ObservedCall> calls = recorder.Calls();
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const ObservedCall& call) {
            return call.kind == CallKind::Fsync;
        })) << "the job never flushed, so the stop was never asked for";
        EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), Publishes)) << "the output was given a name";
        EXPECT_EQ(FolderEntries(), before);
        EXPECT_TRUE(FileHolds("koD_plan.bin", kOlderOutput));
    }
}

// A flush or a naming that fails is the job's failure, and leaves the
// folder as it was: no name, no hidden temporary, an older output whole.
// Each way the name is given meets a failure at each step of its own.
TEST(DurabilityCallsTest, AFailedFlushOrNamingFailsTheOutputAndLeavesTheFolderAsItWas) {
    const struct Case {
        const char* what;
        TemporaryKind kind;
        bool older;
        CallKind failing;
    } cases[] = {
        {"unnamed under a free name, its flush fails", TemporaryKind::Unnamed, false, CallKind::Fsync},
        {"unnamed under a free name, its link fails", TemporaryKind::Unnamed, false, CallKind::Link},
        {"unnamed over an older file, the rename fails", TemporaryKind::Unnamed, true, CallKind::Rename},
        {"named under a free name, its flush fails", TemporaryKind::Named, false, CallKind::Fsync},
        {"named under a free name, the rename fails", TemporaryKind::Named, false, CallKind::Rename},
        {"named over an older file, the rename fails", TemporaryKind::Named, true, CallKind::Rename},
    };
    const std::uint8_t bytes[] = {4, 5, 6, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        if (c.kind == TemporaryKind::Unnamed && !FolderTakesUnnamedFiles()) continue;
        if (c.older) WriteFileBytes("out", kOlderOutput);
        const Entries before = FolderEntries();
        {
            std::optional<AtomicOutputFile> file = AtomicOutputFile::Create("out", OutputAccess{}, c.kind);
            ASSERT_TRUE(file.has_value());
            ASSERT_TRUE(file->Write(bytes, sizeof bytes));
            CallRecorder recorder;
            recorder.FailNext(c.failing, EIO);
            EXPECT_FALSE(file->Flush() && file->Publish()) << "the output was named";
            EXPECT_EQ(file->Error(), EIO) << "another failure than the one the system reported";
            EXPECT_EQ(file->Discard(), "") << "something was left behind";
        }
        EXPECT_EQ(FolderEntries(), before) << "no name, no hidden temporary";
        if (c.older) {
            EXPECT_TRUE(FileHolds("out", kOlderOutput));
        }
    }
}

// The whole job, the same: a flush that fails is a failed job.
TEST(DurabilityCallsTest, AJobWhoseFlushFailsNamesNothing) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.name);
        TestFolder folder;
        WriteFileBytes("plan.bin", RandomBytes(size.bytes, 13));
        WriteFileBytes("koD_plan.bin", kOlderOutput);
        const Entries before = FolderEntries();
        Silent observer;
        CallRecorder recorder;
        recorder.FailNext(CallKind::Fsync, EIO);
        EXPECT_EQ(RunEncryptJob("key", "plan.bin", "plan.bin", observer), JR_IO_FAILED);
        EXPECT_EQ(FolderEntries(), before);
        EXPECT_TRUE(FileHolds("koD_plan.bin", kOlderOutput));
    }
}

// Looks at the folder at every moment the job lets it be seen: each report
// of progress and each call that hands the output to the disk or names it.
class FolderWatcher : public IJobObserver {
public:
    explicit FolderWatcher(Entries expected) : m_expected(std::move(expected)) {}

    void OnJobStarted() override { Look("at the start"); }
    void OnJobProgress(int) override { Look("at a report of progress"); }
    void OnJobProgressRun(int, std::uint64_t) override { Look("at a report of progress"); }

    void Look(const char* when) {
        const Entries seen = FolderEntries();
        if (seen != m_expected) ADD_FAILURE() << when << " the folder held " << ::testing::PrintToString(seen);
    }

private:
    Entries m_expected;
};

TEST(DurabilityCallsTest, AnUnnamedTemporaryShowsNoNameBeforeTheOutputHasItsOwn) {
    for (const Size& size : kSizes) {
        for (const bool older : {false, true}) {
            SCOPED_TRACE(::testing::Message() << size.name << (older ? ", over an older output" : ", a free name"));
            TestFolder folder;
            if (!FolderTakesUnnamedFiles()) GTEST_SKIP() << "this file system takes no unnamed files";
            WriteFileBytes("plan.bin", RandomBytes(size.bytes, 9));
            if (older) WriteFileBytes("koD_plan.bin", kOlderOutput);
            const Entries before = FolderEntries();
            FolderWatcher watcher(before);
            // Over an older output the file is linked under a hidden name
            // as it is published, and that name renamed over the old one at
            // once: the rename is the end, not a moment to look.
            CallRecorder recorder([&watcher](const ObservedCall& call) {
                if (call.kind == CallKind::Rename) return;
                watcher.Look(call.kind == CallKind::Fsync ? "at the flush" : "at a call to the disk or a naming");
            });
            ASSERT_EQ(RunEncryptJob("key", "plan.bin", "plan.bin", watcher), JR_DONE);
            EXPECT_EQ(FolderEntries(), (Entries{"koD_plan.bin", "plan.bin"}));
        }
    }
}

// The writer leaves no more than two windows of the disk's work unwritten,
// and a window is never larger than this; the file is larger than two of
// them, so that the promise says something.
constexpr std::uint64_t kLargestWindow = std::uint64_t{64} << 20;
constexpr std::uint64_t kWellBeyondTwoWindows = 2 * kLargestWindow + (std::uint64_t{32} << 20);

// The end of the head of the file that the writer waited for the disk to
// take, window after window, before the given call.
std::uint64_t WaitedForBefore(const std::vector<ObservedCall>& calls, std::vector<ObservedCall>::const_iterator end) {
    std::uint64_t waited = 0;
    for (auto call = calls.begin(); call != end; ++call) {
        if (call->kind != CallKind::SyncFileRange || (call->flags & SYNC_FILE_RANGE_WAIT_AFTER) == 0) continue;
        if (call->offset <= waited) waited = std::max(waited, call->offset + call->count);
    }
    return waited;
}

TEST(DurabilityCallsTest, TheWritesWaitForTheDiskAsTheyGo) {
    TestFolder folder;
    // Holes cost the source nothing to make or read.
    { std::ofstream source("large.bin"); }
    std::filesystem::resize_file("large.bin", kWellBeyondTwoWindows);
    Silent observer;
    CallRecorder recorder;
    ASSERT_EQ(RunEncryptJob("key", "large.bin", "large.bin", observer), JR_DONE);
    const std::vector<ObservedCall> calls = recorder.Calls();
    const auto flush =
        std::find_if(calls.begin(), calls.end(), [](const ObservedCall& call) { return call.kind == CallKind::Fsync; });
    ASSERT_NE(flush, calls.end());
    EXPECT_GE(WaitedForBefore(calls, flush) + 2 * kLargestWindow, kWellBeyondTwoWindows)
        << "more than two windows were left to the flush at the end";
}

}  // namespace
