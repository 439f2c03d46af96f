#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// System tools and daemons run by the test helpers that build media: quiet
// unless they fail, bounded so that a tool that hangs fails a test instead
// of hanging it, and never in the test's own process group.

// Variables set (or, with an empty value, removed) on top of this
// process's environment.
using EnvironmentChanges = std::map<std::string, std::string>;

struct ToolRun {
    bool succeeded = false;  // exited with status 0 within the bound
    std::string output;      // standard output and error, prefixed with the tool's name
};

ToolRun RunTool(const std::vector<std::string>& words, const EnvironmentChanges& changes = {},
                std::chrono::seconds bound = std::chrono::seconds(60));

// A daemon kept in the foreground, its output in logFile. With ownSession it
// leads a session and a process group of its own, so that StopDaemon ends
// whatever it started too; without, it is expected to make its own.
// Returns -1 (and says why) when it could not be started.
pid_t StartDaemon(const std::vector<std::string>& words, const EnvironmentChanges& changes, const std::string& logFile,
                  bool ownSession, std::string& whyNot);

// SIGTERM to the daemon (its group, when it leads one), SIGKILL when it has
// not ended within the bound; waits for it. Safe with -1.
void StopDaemon(pid_t daemon, bool wholeGroup, std::chrono::milliseconds bound = std::chrono::seconds(10));

// True while the daemon (a child of this process) has not ended.
bool DaemonRuns(pid_t daemon);

// Polls until the condition holds or the bound passes.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound);

// The last lines of a log, for a reason why something could not be made.
std::string TailOf(const std::string& logFile);
