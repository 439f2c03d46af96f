/*
 * Starts a program with posix_spawn, its standard output sent into a close-on-exec pipe whose read
 * end the object keeps, and its environment built from the test's own with the given variables
 * replaced or added. ReadLine polls that pipe against a deadline and buffers partial reads, so
 * lines come out whole across calls; ReadRemainingLines repeats it until a read brings nothing.
 * HasEnded and Wait reap the child and then set m_pid to -1, so Signal and the destructor never
 * touch a reaped process. The destructor kills and reaps a child still recorded, then closes the
 * pipe.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Keeps each entry of environ whose name (the text before its first '=') is not a key of changes,
// then appends every change as name=value, so a changed variable appears once. For example,
// HOME=/h with changes {HOME: /x} leaves only HOME=/x, at the end.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (changes.count(text.substr(0, text.find('='))) == 0) entries.push_back(text);
    }
    for (const auto& [name, value] : changes) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers point into the strings' own buffers, so the vector passed in must outlive the
// returned array and must not change while it is used; the trailing nullptr ends the list as
// posix_spawn requires.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment, const std::string& errorFile) {
    int pipeEnds[2];
    // If the pipe fails, m_pid and m_output stay -1, so Started is false and ReadLine gives
    // nullopt at once. O_CLOEXEC keeps both ends out of the child; its standard output is a dup2
    // copy, which does not carry the flag.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // An empty errorFile leaves standard error inherited; otherwise the file is created or
    // truncated, readable only by its owner.
    if (!errorFile.empty()) {
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                           0600);
    }
    // The child must meet the signals as a program started from a desktop
    // does, whatever this test run ignores.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    ::sigemptyset(&defaults);
    // Only these four go back to their default action in the child; any other signal this process
    // ignores stays ignored across exec.
    for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ}) ::sigaddset(&defaults, number);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // The copies are needed because PointersTo takes mutable strings. The first argument is also
    // the program's path, used as given with no PATH search, so arguments must not be empty.
    std::vector<std::string> argumentCopy = arguments;
    std::vector<std::string> environmentCopy = EnvironmentWith(environment);
    pid_t pid = -1;
    // The temporary pointer arrays live until the end of this full expression, which covers the
    // whole spawn call.
    if (::posix_spawn(&pid, argumentCopy.front().c_str(), &actions, &attributes, PointersTo(argumentCopy).data(),
                      PointersTo(environmentCopy).data()) == 0) {
        // m_pid is set only when the spawn succeeds; the pipe is kept either way.
        m_pid = pid;
    }
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    m_output = pipeEnds[0];
}

// A blocking waitpid after SIGKILL makes sure no zombie is left when the object goes.
ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0) ::close(m_output);
}

// A complete buffered line is returned before anything is read. The newline is dropped, and text
// after the last newline stays buffered; it is never returned if the output ends.
std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    for (;;) {
        const std::size_t end = m_buffered.find('\n');
        if (end != std::string::npos) {
            std::string line = m_buffered.substr(0, end);
            m_buffered.erase(0, end + 1);
            return line;
        }
        // The remaining time is worked out again on each pass, so repeated polls never run past
        // the first deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || m_output < 0) return std::nullopt;
        pollfd ready{m_output, POLLIN, 0};
        // A timeout (0) or a failed poll (-1, as when interrupted) loops back; the deadline check
        // above then ends the wait.
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char bytes[4096];
        const ssize_t got = ::read(m_output, bytes, sizeof bytes);
        // Zero bytes means the child's output is closed; a read error ends the lines too.
        if (got <= 0) return std::nullopt;
        m_buffered.append(bytes, static_cast<std::size_t>(got));
    }
}

bool ChildProcess::Signal(int number) const {
    // Gives false when no child is recorded, including after it was reaped, or when kill fails.
    return m_pid > 0 && ::kill(m_pid, number) == 0;
}

std::vector<std::string> ChildProcess::ReadRemainingLines(std::chrono::milliseconds patience) {
    std::vector<std::string> lines;
    while (std::optional<std::string> line = ReadLine(patience)) lines.push_back(*line);
    return lines;
}

bool ChildProcess::HasEnded() {
    if (m_endStatus) return true;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child runs; only a return equal to the pid means it
    // was reaped.
    if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
    m_endStatus = status;
    m_pid = -1;
    return true;
}

// Polls every 5 ms until the child is reaped or the deadline passes; after that it kills the child
// and blocks to reap it, returning the killed status. It gives -1 when no child was started or
// Wait already reaped it, since only HasEnded stores the status.
int ChildProcess::Wait(std::chrono::milliseconds patience) {
    if (m_endStatus) return *m_endStatus;
    if (m_pid <= 0) return -1;
    const auto deadline = Clock::now() + patience;
    int status = 0;
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
    return status;
}
