// Outputs flushed together, as a batch of small files does: the disk is
// asked for one flush of the file system and no flush per file, and every
// name comes after it; one output alone is flushed on its own, as ever.

#include <linux/magic.h>
#include <sys/vfs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AtomicOutputFile.h"  // cipher/posix or cipher/windows
#include "tests/cipher/ObservedCalls.h"
#include "tests/cipher/TestFolder.h"

namespace {

struct Written {
    std::string name;
    std::string bytes;
};

std::vector<AtomicOutputFile> WriteOutputs(const std::vector<Written>& files) {
    std::vector<AtomicOutputFile> outputs;
    for (const Written& file : files) {
        std::optional<AtomicOutputFile> output = AtomicOutputFile::Create(file.name, OutputAccess{});
        EXPECT_TRUE(output.has_value()) << file.name;
        if (!output) continue;
        const auto* data = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
        EXPECT_TRUE(output->Write(data, file.bytes.size())) << file.name;
        outputs.push_back(std::move(*output));
    }
    return outputs;
}

std::vector<AtomicOutputFile*> Pointers(std::vector<AtomicOutputFile>& outputs) {
    std::vector<AtomicOutputFile*> pointers;
    for (AtomicOutputFile& output : outputs) pointers.push_back(&output);
    return pointers;
}

std::size_t Count(const std::vector<ObservedCall>& calls, CallKind kind) {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [kind](const ObservedCall& call) { return call.kind == kind; }));
}

TEST(FlushTogether, OneFlushOfTheFileSystemBeforeAnyName) {
    struct Case {
        const char* what;
        std::size_t files;
        std::size_t syncfs;
        std::size_t fsync;
    };
    for (const Case c : {Case{"several outputs", 5, 1, 0}, Case{"one output alone", 1, 0, 1}}) {
        SCOPED_TRACE(c.what);
        const TestFolder folder;
        std::vector<Written> files;
        for (std::size_t i = 0; i < c.files; ++i) {
            files.push_back({"out" + std::to_string(i), RandomBytes(1000 + 333 * i, static_cast<unsigned>(i))});
        }
        std::vector<AtomicOutputFile> outputs = WriteOutputs(files);
        ASSERT_EQ(outputs.size(), files.size());

        const CallRecorder recorder;
        AtomicOutputFile::FlushTogether(Pointers(outputs));
        for (AtomicOutputFile& output : outputs) EXPECT_TRUE(output.Publish()) << output.Error();
        const std::vector<ObservedCall> calls = recorder.Calls();

        EXPECT_EQ(Count(calls, CallKind::Syncfs), c.syncfs);
        EXPECT_EQ(Count(calls, CallKind::Fsync), c.fsync);
        const auto firstName = std::find_if(calls.begin(), calls.end(), [](const ObservedCall& call) {
            return call.kind == CallKind::Link || call.kind == CallKind::Rename;
        });
        const auto lastFlush = std::find_if(calls.rbegin(), calls.rend(), [](const ObservedCall& call) {
            return call.kind == CallKind::Syncfs || call.kind == CallKind::Fsync;
        });
        ASSERT_NE(lastFlush, calls.rend());
        EXPECT_LE(lastFlush.base() - calls.begin(), firstName - calls.begin()) << "a name before the flush";
        EXPECT_EQ(NamedWithoutAFlush(calls), std::vector<std::string>{}) << "named with no flush of its own";
        for (const Written& file : files) EXPECT_TRUE(FileHolds(file.name, file.bytes));
    }
}

// Where the current folder's file system is flushed whole for a group;
// elsewhere each file has its own flush and a failing syncfs shows nothing.
bool FolderIsFlushedWhole() {
    struct statfs system {};
    if (::statfs(".", &system) != 0) return false;
    const auto type = static_cast<unsigned long>(system.f_type);
    return type == EXT4_SUPER_MAGIC || type == XFS_SUPER_MAGIC || type == BTRFS_SUPER_MAGIC;
}

// A flush of the file system that fails may speak of any file on it, of
// another program's or from long ago: it decides nothing, and each file's
// own flush does. A write error that is one file's still fails that file
// alone.
TEST(FlushTogether, OnlyAFileWhoseOwnFlushFailsFails) {
    struct Case {
        const char* what;
        CallKind failing;
        std::size_t failedFile;  // kFiles: none
    };
    constexpr std::size_t kFiles = 6;
    const Case cases[] = {
        {"the flush of the file system fails", CallKind::Syncfs, kFiles},
        {"the first file's write-out fails", CallKind::SyncFileRange, 0},
        {"the flush of the file system and then a file's own flush fail", CallKind::Fsync, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TestFolder folder;
        if (!FolderIsFlushedWhole()) GTEST_SKIP() << "this file system is not flushed whole for a group";
        std::vector<Written> files;
        for (std::size_t i = 0; i < kFiles; ++i) {
            files.push_back({"out" + std::to_string(i), RandomBytes(500 + 71 * i, static_cast<unsigned>(40 + i))});
        }
        std::vector<AtomicOutputFile> outputs = WriteOutputs(files);
        ASSERT_EQ(outputs.size(), files.size());

        CallRecorder recorder;
        if (c.failing == CallKind::Fsync) recorder.FailNext(CallKind::Syncfs, EIO);
        recorder.FailNext(c.failing, EIO);
        AtomicOutputFile::FlushTogether(Pointers(outputs));
        std::vector<std::string> named;
        for (std::size_t i = 0; i < kFiles; ++i) {
            const bool published = outputs[i].Publish();
            if (i == c.failedFile) {
                EXPECT_FALSE(published) << files[i].name << " lost a write and was named";
                EXPECT_EQ(outputs[i].Error(), EIO);
                continue;
            }
            EXPECT_TRUE(published) << files[i].name << " failed for another's error: " << outputs[i].Error();
            if (published) named.push_back(files[i].name);
        }
        EXPECT_EQ(NamedWithoutAFlush(recorder.Calls()), std::vector<std::string>{}) << "named with no flush";
        outputs.clear();
        EXPECT_EQ(FolderEntries(), named);
        for (const std::string& name : named) EXPECT_TRUE(FileHolds(name, files[std::stoul(name.substr(3))].bytes));
    }
}

// A caller that changes its mind after the flush (a stop) drops the outputs:
// no name, no temporary.
TEST(FlushTogether, OutputsDroppedAfterTheFlushLeaveNothing) {
    const TestFolder folder;
    {
        std::vector<AtomicOutputFile> outputs = WriteOutputs({{"a", "first"}, {"b", "second"}, {"c", ""}});
        AtomicOutputFile::FlushTogether(Pointers(outputs));
        EXPECT_TRUE(outputs[0].Publish());
        EXPECT_EQ(outputs[1].Discard(), "");
    }
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"a"});
    EXPECT_TRUE(FileHolds("a", "first"));
}

}  // namespace
