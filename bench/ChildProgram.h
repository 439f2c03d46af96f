#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// A program the benchmark starts and owns: ended (SIGTERM, then waited for)
// when the object goes, on every path out of the benchmark, so that no X
// server or window outlives a run.
class ChildProgram {
public:
    // The program is looked up on PATH; each "NAME=value" of environment is
    // set for it on top of ours. Its output goes nowhere. inheritedFd, when
    // not -1, stays open in the child under the same number.
    explicit ChildProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                          int inheritedFd = -1);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    // The exit status once it has ended on its own; nullopt when a signal
    // ended it or it could not start.
    std::optional<int> WaitForExit();

private:
    pid_t m_pid = -1;
};

// Runs a program to its end; true when it exits with status 0.
bool RunToSuccess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});
