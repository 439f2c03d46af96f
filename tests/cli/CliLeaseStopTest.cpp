// A stop while zenfil-cli waits for a source that another program holds
// under a lease: heard at once, not when the holder lets go.

#include <gtest/gtest.h>

#include <signal.h>

#include "tests/cli/CliProcess.h"
#include "tests/cli/CliSandbox.h"
#include "tests/support/StubbornLease.h"

namespace {

TEST(CliLeaseStopTest, SigtermWhileTheSourceWaitsForALeaseEndsTheRunByTheSignal) {
    const CliSandbox sandbox;
    sandbox.Write("plan.txt", "held by a file server");
    const std::string source = (sandbox.Files() / "plan.txt").string();
    const StubbornLease lease(source.c_str());
    if (!lease.Holding()) GTEST_SKIP() << "no lease on this file system, or not for this user (leases need root here)";

    const CliChild child = StartCli(sandbox.Call({"encrypt", "plan.txt", "next.txt"}, "secret\n"));
    const bool waiting = lease.WaitForBreak();
    ::kill(child.pid, SIGTERM);
    const CliRun run = FinishCli(child);

    ASSERT_TRUE(waiting) << "the open never asked the holder to let go";
    EXPECT_EQ(run.signal, SIGTERM) << run.err;
    EXPECT_TRUE(lease.StillHeld()) << "the run ended only because the lease did";
    EXPECT_EQ(sandbox.Entries(), std::vector<std::string>{"plan.txt"}) << "nothing written";
}

}  // namespace
