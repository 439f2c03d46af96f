// Outputs flushed together, as a batch of small files does: the disk is
// asked for one flush of the file system and no flush per file, and every
// name comes after it; one output alone is flushed on its own, as ever.

#include <gtest/gtest.h>

#include <algorithm>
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
        for (const Written& file : files) EXPECT_TRUE(FileHolds(file.name, file.bytes));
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
