// A batch at a low limit of open files (ulimit -n): a file that fails on
// it says so, and never asks the user to choose another file.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <sstream>

#include "lang/TextTable.h"
#include "tests/cli/CliProcess.h"
#include "tests/cli/CliSandbox.h"

namespace {

constexpr const char* kTooManyOpen =
    "Too many files are open at once (the limit of open files, ulimit -n, is reached). Close other programs or raise "
    "the limit, then try again. Nothing was changed.";

// The limit is the child's from its start: set here around the start, as
// the shell's ulimit would be.
CliRun RunWithOpenFileLimit(const CliCall& call, rlim_t limit) {
    rlimit before{};
    ::getrlimit(RLIMIT_NOFILE, &before);
    const rlimit low{limit, before.rlim_max};
    ::setrlimit(RLIMIT_NOFILE, &low);
    const CliChild child = StartCli(call);
    ::setrlimit(RLIMIT_NOFILE, &before);
    return FinishCli(child);
}

TEST(CliOpenFilesTest, AFileFailedForTooManyOpenFilesSaysSoAndNotChooseAFile) {
    const CliSandbox sandbox;
    std::vector<std::string> args{"encrypt"};
    for (int i = 0; i < 120; ++i) {
        const std::string name = "note" + std::to_string(i) + ".txt";
        sandbox.Write(name, "a short note " + std::to_string(i));
        args.push_back(name);
    }
    for (const rlim_t limit : {rlim_t{12}, rlim_t{64}}) {
        SCOPED_TRACE(limit);
        const CliRun run = RunWithOpenFileLimit(sandbox.Call(args, "secret\n"), limit);
        std::istringstream lines(run.err);
        int tooMany = 0;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t colon = line.find(": ");
            ASSERT_NE(colon, std::string::npos) << line;
            const std::string said = line.substr(colon + 2);
            if (said == kTooManyOpen) ++tooMany;
            EXPECT_TRUE(said == g_textEnglish[TXT_ENCRYPTED] || said == kTooManyOpen) << line;
        }
        EXPECT_EQ(run.status, tooMany == 0 ? 0 : 1) << run.err;
        if (limit == 12) {
            EXPECT_GT(tooMany, 0) << "so low a limit must be met, or the test shows nothing";
        }
    }
}

}  // namespace
