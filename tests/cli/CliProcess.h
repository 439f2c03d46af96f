#pragma once

#include <cstdint>

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// Runs the real zenfil-cli executable as a user or a script would, in its
// own session (so it has no terminal unless a test gives it one), with the
// configuration folder under the test's control.

struct CliCall {
    std::vector<std::string> args;
    std::optional<std::string> input;    // standard input; /dev/null when absent
    std::string folder;                  // the folder it starts in
    std::string configHome;              // $XDG_CONFIG_HOME
    std::vector<int> ignoredSignals;     // ignored when it starts, as nohup does
    std::vector<int> closedDescriptors;  // of 0, 1 and 2: closed when it starts (`<&-`)
};

struct CliRun {
    int status = -1;  // as a shell tells it: the exit status, or 128 + the signal that ended it
    int signal = 0;   // the signal that ended it; 0 when it exited
    std::string out;
    std::string err;
};

CliRun RunCli(const CliCall& call);

// The same in two steps, for a test that acts on the running program.
struct CliChild {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};
CliChild StartCli(const CliCall& call);
// A program that has not ended after a minute is killed: a hang fails the
// test instead of stalling the run.
CliRun FinishCli(const CliChild& child);

// Waits until the running program has read at least bytes (from /proc), so
// that a signal comes in the middle of its work; false after half a minute.
bool WaitUntilRead(pid_t pid, std::uint64_t bytes);

// The program's path, as the build placed it.
const char* CliPath();

// The argument vector for execv, pointing into args.
std::vector<char*> ArgvOf(std::vector<std::string>& args);

// The status of a waited-for child as a shell tells it ($?): its exit
// status, or 128 + the signal that ended it; -1 for neither.
int ExitStatusOf(int waitStatus);
// The signal that ended it; 0 when it exited.
int EndingSignalOf(int waitStatus);
