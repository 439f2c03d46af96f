// A stop signal in the middle of a large file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "lang/CliTextTable.h"
#include "lang/TextTable.h"
#include "tests/cli/CliSandbox.h"

namespace {

constexpr std::uint64_t kLargeFile = std::uint64_t{512} << 20;
constexpr std::uint64_t kReadBeforeTheSignal = std::uint64_t{8} << 20;

// Bytes the process has read so far, from /proc; 0 when it cannot be told.
std::uint64_t BytesRead(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string field;
    std::uint64_t value = 0;
    while (io >> field >> value) {
        if (field == "rchar:") return value;
    }
    return 0;
}

bool WaitUntilReading(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (BytesRead(pid) >= kReadBeforeTheSignal) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

TEST(CliStop, ASignalMidFileLeavesNothingAndTheRestUntouched) {
    struct Case {
        int signal;
        int status;
    };
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
        SCOPED_TRACE(c.signal);
        // The stop comes after a few MiB, so little is ever written; the source
        // is all holes. So the ordinary temporary folder will do, however small.
        const CliSandbox sandbox;
        // Holes read as zeros: the file costs no memory, the job reads it all.
        { std::ofstream large(sandbox.Files() / "large.bin"); }
        std::filesystem::resize_file(sandbox.Files() / "large.bin", kLargeFile);
        sandbox.Write("koD_large.bin", "an older output");
        sandbox.Write("next.txt", "not started");
        const auto before = sandbox.Entries();

        const CliChild child = StartCli(sandbox.Call({"encrypt", "large.bin", "next.txt"}, "secret\n"));
        ASSERT_GT(child.pid, 0);
        const bool reading = WaitUntilReading(child.pid);
        ::kill(child.pid, c.signal);
        const CliRun run = FinishCli(child);
        ASSERT_TRUE(reading) << "the job never started reading";

        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, "large.bin: " + g_textEnglish[TXT_STOPPED] + "\n" +
                               WithDetail(g_cliTextEnglish[CLI_NOT_STARTED], "1") + "\n");
        EXPECT_EQ(sandbox.Entries(), before) << "no output, no temporary file";
        EXPECT_EQ(sandbox.Read("koD_large.bin"), "an older output");
    }
}

TEST(CliStop, ASignalIgnoredFromTheStartStaysIgnored) {
    const CliSandbox sandbox;
    { std::ofstream large(sandbox.Files() / "large.bin"); }
    std::filesystem::resize_file(sandbox.Files() / "large.bin", std::uint64_t{64} << 20);
    CliCall call = sandbox.Call({"encrypt", "large.bin"}, "secret\n");
    call.ignoredSignals = {SIGHUP};  // as nohup starts it

    const CliChild child = StartCli(call);
    ASSERT_GT(child.pid, 0);
    const bool reading = WaitUntilReading(child.pid);
    ::kill(child.pid, SIGHUP);
    const CliRun run = FinishCli(child);
    ASSERT_TRUE(reading) << "the job never started reading";

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "large.bin: " + g_textEnglish[TXT_ENCRYPTED] + "\n");
    EXPECT_EQ(std::filesystem::file_size(sandbox.Files() / "koD_large.bin"), std::uint64_t{64} << 20);
}

}  // namespace
