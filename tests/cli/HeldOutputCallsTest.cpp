// The held outputs of a batch, seen through the calls they make to the disk
// (see ObservedCalls.h): each is flushed after its last write and before its
// name, a flush of the file system that fails costs no good output its name,
// and a stop while the disk takes them ends the waiting for it.

#include <fcntl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "AtomicOutputFile.h"  // cipher/posix or cipher/windows
#include "cli/PendingOutputs.h"
#include "tests/cipher/ObservedCalls.h"
#include "tests/cipher/TestFolder.h"

namespace {

// More than wait for one flush, so that the outputs go in several groups.
constexpr int kOutputs = 150;

struct Outcomes {
    std::vector<std::string> named;
    std::vector<std::string> stopped;
    std::vector<std::string> other;
};

// Writes and holds kOutputs outputs in the current folder, then names them
// all; what became of each, by name.
Outcomes HoldAndNameAll(std::stop_source& stop) {
    Outcomes outcomes;
    PendingOutputs pending(
        [&](const std::string& path, const JobOutcome& outcome) {
            if (outcome == JR_DONE) {
                outcomes.named.push_back(path);
            } else if (outcome == JR_STOPPED) {
                outcomes.stopped.push_back(path);
            } else {
                outcomes.other.push_back(path);
            }
        },
        stop.get_token());
    for (int i = 0; i < kOutputs; ++i) {
        const std::string name = "out" + std::to_string(i);
        const std::string bytes = RandomBytes(100 + 61 * i, 700 + i);
        std::optional<AtomicOutputFile> output = AtomicOutputFile::Create(name, OutputAccess{});
        EXPECT_TRUE(output.has_value()) << name;
        if (!output) break;
        EXPECT_TRUE(output->Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) << name;
        pending.Hold(name, "", std::move(*output), bytes.size());
        pending.ReportNamed();
    }
    pending.NameAll();
    return outcomes;
}

bool WaitsForTheDisk(const ObservedCall& call) {
    return call.kind == CallKind::Fsync || call.kind == CallKind::Syncfs ||
           (call.kind == CallKind::SyncFileRange && (call.flags & SYNC_FILE_RANGE_WAIT_AFTER) != 0);
}

bool Names(const ObservedCall& call) {
    return call.kind == CallKind::Link || call.kind == CallKind::Rename;
}

TEST(HeldOutputCalls, EveryOutputIsFlushedBeforeItsNameAndAFailedFlushOfTheFileSystemDecidesNothing) {
    const struct Case {
        const char* what;
        std::optional<CallKind> failing;
    } cases[] = {
        {"every call succeeds", std::nullopt},
        {"the first flush of the file system fails", CallKind::Syncfs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TestFolder folder;
        std::stop_source stop;
        CallRecorder recorder;
        if (c.failing) recorder.FailNext(*c.failing, EIO);
        const Outcomes outcomes = HoldAndNameAll(stop);
        const std::vector<ObservedCall> calls = recorder.Calls();

        if (c.failing) {
            EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const ObservedCall& call) {
                return call.kind == CallKind::Syncfs;
            })) << "no group was flushed together, so no flush of the file system failed";
        }
        EXPECT_EQ(outcomes.named.size(), static_cast<std::size_t>(kOutputs)) << "a good output lost its name";
        EXPECT_EQ(outcomes.other, std::vector<std::string>{});
        EXPECT_EQ(NamedWithoutAFlush(calls), std::vector<std::string>{}) << "named with no flush after its last write";
        EXPECT_EQ(FolderEntries().size(), static_cast<std::size_t>(kOutputs)) << "a temporary left, or a name missing";
    }
}

// The stop comes while the first output is waited for: no other wait for
// the disk follows, no flush, no name, and every output is dropped.
TEST(HeldOutputCalls, AStopWhileTheDiskTakesTheOutputsEndsTheWaitingForIt) {
    const TestFolder folder;
    std::stop_source stop;
    CallRecorder recorder([&stop](const ObservedCall& call) {
        if (WaitsForTheDisk(call)) stop.request_stop();
    });
    const Outcomes outcomes = HoldAndNameAll(stop);
    const std::vector<ObservedCall> calls = recorder.Calls();

    const auto firstWait = std::find_if(calls.begin(), calls.end(), WaitsForTheDisk);
    ASSERT_NE(firstWait, calls.end()) << "the outputs were never waited for, so the stop was never asked for";
    EXPECT_EQ(std::count_if(firstWait + 1, calls.end(), WaitsForTheDisk), 0) << "waited for the disk after the stop";
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), Names), 0) << "an output was named after the stop";
    EXPECT_EQ(outcomes.stopped.size(), static_cast<std::size_t>(kOutputs));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{}) << "no name, no temporary";
}

}  // namespace
