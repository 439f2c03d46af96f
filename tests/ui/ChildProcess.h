#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A program started by a test, its standard output read line by line. A
// child still running when the object goes is killed and reaped.
class ChildProcess {
public:
    // environment: variables to set on top of the test's own; errorFile:
    // where its standard error goes, when not to the test's own.
    ChildProcess(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                 const std::string& errorFile = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // The next line, or nullopt when none came in time or the output ended.
    std::optional<std::string> ReadLine(std::chrono::milliseconds patience);
    bool Signal(int number) const;
    // Whether the child has ended; it is reaped then, and Wait gives its status.
    bool HasEnded();
    // Every line still to come, once the child has closed its output.
    std::vector<std::string> ReadRemainingLines(std::chrono::milliseconds patience);
    // The wait status, once the child has ended (killed if it has not in time).
    int Wait(std::chrono::milliseconds patience);

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::optional<int> m_endStatus;
    std::string m_buffered;
};
