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

// Watches a source for reads, so that a signal can come in the middle of
// the program's work. The program is not dumpable, which makes its
// /proc/PID/io root's alone; the file's own events tell any user. Made
// before the program starts, so that no read goes unseen.
class ReadWatch {
public:
    explicit ReadWatch(const std::string& path);
    ~ReadWatch();
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    // True once the file has been read at least this often (the job reads
    // a block at a time); false after half a minute. Reads seen together
    // count once, so more may have happened, never fewer.
    bool WaitForReads(int reads);

private:
    int m_fd = -1;
};

// The program's path, as the build placed it.
const char* CliPath();

// The argument vector for execv, pointing into args.
std::vector<char*> ArgvOf(std::vector<std::string>& args);

// The status of a waited-for child as a shell tells it ($?): its exit
// status, or 128 + the signal that ended it; -1 for neither.
int ExitStatusOf(int waitStatus);
// The signal that ended it; 0 when it exited.
int EndingSignalOf(int waitStatus);
