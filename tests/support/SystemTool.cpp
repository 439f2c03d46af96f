/*
 * Starts tools and daemons with posix_spawnp, with this process's environment plus changes, output
 * to a given file, standard input from /dev/null and default signal handling. RunTool captures
 * output in an unlinked temporary file and kills the tool's whole session when it overruns.
 * StartDaemon, StopDaemon and DaemonRuns manage a long-lived child that the caller keeps by its
 * pid, and Reap is the bounded wait under both.
 */
#include "tests/support/SystemTool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// An environment block that lives as long as the object.
class Environment {
public:
    // A name in changes drops its inherited line, and an empty value then adds nothing back, which
    // removes the variable: for example {"LANG", ""} leaves no LANG at all.
    explicit Environment(const EnvironmentChanges& changes) {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string line = *entry;
            const std::string name = line.substr(0, line.find('='));
            if (!changes.contains(name)) m_lines.push_back(line);
        }
        for (const auto& [name, value] : changes) {
            if (!value.empty()) m_lines.push_back(name + "=" + value);
        }
        // Pointers into m_lines are taken only once it is complete, because a later push_back
        // could move the strings they point into.
        for (std::string& line : m_lines) m_pointers.push_back(line.data());
        m_pointers.push_back(nullptr);
    }
    char** Block() { return m_pointers.data(); }

private:
    std::vector<std::string> m_lines;
    std::vector<char*> m_pointers;
};

pid_t Spawn(const std::vector<std::string>& words, const EnvironmentChanges& changes, int output, bool ownSession) {
    // Copied because posix_spawnp takes non-const char pointers.
    std::vector<std::string> args(words);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    Environment environment(changes);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    // The test may block or ignore signals; a daemon starts with the defaults.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (ownSession) flags |= POSIX_SPAWN_SETSID;
    ::posix_spawnattr_setflags(&attributes, flags);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environment.Block());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    off_t offset = 0;
    // pread from offset 0 reads the log from its start, although the child's writes left the
    // shared offset at the end.
    for (ssize_t got; (got = ::pread(fd, buffer, sizeof buffer, offset)) > 0; offset += got) text.append(buffer, got);
    return text;
}

// Waits for a child within the bound; false while it still runs.
bool Reap(pid_t pid, std::chrono::milliseconds bound, int& status) {
    const auto end = Clock::now() + bound;
    while (true) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) return true;  // not ours, or already reaped
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

ToolRun RunTool(const std::vector<std::string>& words, const EnvironmentChanges& changes, std::chrono::seconds bound) {
    ToolRun run;
    char logName[] = "/tmp/zenfil-tool-log-XXXXXX";
    const int log = ::mkstemp(logName);
    if (log < 0) {
        run.output = words.front() + ": no log file";
        return run;
    }
    ::unlink(logName);
    // The log was unlinked at once, so it disappears with its last descriptor, here or in a killed
    // tool.
    const pid_t pid = Spawn(words, changes, log, true);
    int status = 0;
    bool ended = pid > 0 && Reap(pid, bound, status);
    // The tool leads its own session, so its pid is also its group id, and the negative pid
    // reaches whatever it started.
    if (pid > 0 && !ended) {
        ::kill(-pid, SIGKILL);
        Reap(pid, std::chrono::seconds(5), status);
    }
    run.succeeded = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::string text = ReadAll(log);
    ::close(log);
    // The log's text is kept only when the tool ended; an overrun reports just that.
    run.output = words.front() + ": " + (pid <= 0 ? "not found" : !ended ? "did not end in time" : text);
    return run;
}

pid_t StartDaemon(const std::vector<std::string>& words, const EnvironmentChanges& changes, const std::string& logFile,
                  bool ownSession, std::string& whyNot) {
    // Appending lets several starts share one log. O_CLOEXEC keeps the log out of other children,
    // while the copies dup'd onto the daemon's output survive its exec.
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0) {
        whyNot = "cannot open the log " + logFile;
        return -1;
    }
    const pid_t pid = Spawn(words, changes, log, ownSession);
    ::close(log);
    if (pid < 0) whyNot = words.front() + ": not found";
    return pid;
}

void StopDaemon(pid_t daemon, bool wholeGroup, std::chrono::milliseconds bound) {
    if (daemon <= 0) return;
    // The negative pid reaches the daemon's group, which only matches when the daemon leads one.
    const pid_t target = wholeGroup ? -daemon : daemon;
    ::kill(target, SIGCONT);  // a paused daemon hears nothing else
    ::kill(target, SIGTERM);
    int status = 0;
    if (Reap(daemon, bound, status)) return;
    ::kill(target, SIGKILL);
    Reap(daemon, std::chrono::seconds(5), status);
}

bool DaemonRuns(pid_t daemon) {
    if (daemon <= 0) return false;
    int status = 0;
    // waitpid reaps a child that has ended, so after that this returns false, as it does for any
    // pid that is not a child.
    return ::waitpid(daemon, &status, WNOHANG) == 0;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    const auto end = Clock::now() + bound;
    while (!condition()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string TailOf(const std::string& logFile) {
    std::ifstream log(logFile);
    std::stringstream text;
    text << log.rdbuf();
    const std::string all = text.str();
    // For example, a 1000-byte log yields its last 600 bytes, from offset 400.
    return all.size() > 600 ? all.substr(all.size() - 600) : all;
}
