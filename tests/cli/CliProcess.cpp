/*
 * Starts the zenfil-cli executable in a forked child whose standard streams are pipes, then
 * collects its output and its end. StartCli writes the optional key into the child's standard
 * input and returns the pid and both reading ends. FinishCli drains standard output and error
 * until both reach end of file, then reaps the child; one deadline bounds both the draining and
 * the wait. RunCli chains the two, and ReadWatch counts inotify read events on a file so a test
 * can act mid-run.
 */
#include "tests/cli/CliProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace {

// A read of 0 bytes (end of file) or an error other than EINTR marks the pipe as finished; after
// EINTR it stays open and the next poll retries.
void ReadInto(int fd, std::string& into, bool& open) {
    char chunk[4096];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) {
        into.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
        open = false;
    }
}

// Runs in the forked child only, and never returns. Nothing here reports failure to the parent: a
// failed chdir or execv shows up as exit status 127.
[[noreturn]] void ExecInChild(const CliCall& call, int input, int out, int err) {
    ::setsid();
    ::dup2(input, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // The dup2 copies carry no close-on-exec flag, so they survive execv; the O_CLOEXEC originals
    // close at exec.
    if (::chdir(call.folder.c_str()) != 0) ::_exit(127);
    ::setenv("XDG_CONFIG_HOME", call.configHome.c_str(), 1);
    // SIG_IGN survives execv, so the program starts with these signals ignored, as under nohup.
    for (const int signal : call.ignoredSignals) ::signal(signal, SIG_IGN);
    // Closing after the dup2 calls lets a test really start the program with 0, 1 or 2 closed.
    for (const int fd : call.closedDescriptors) ::close(fd);
    // argv[0] is the program's path, put in front of the test's arguments.
    std::vector<std::string> args = call.args;
    args.insert(args.begin(), CliPath());
    ::execv(CliPath(), ArgvOf(args).data());
    ::_exit(127);
}

// The wait status, once the child has ended; a child still running after
// the patience is killed and counts as not ended.
bool WaitWithin(pid_t pid, int& waitStatus, std::chrono::steady_clock::time_point deadline) {
    // WNOHANG returns 0 while the child runs, so this polls every 2 ms. A child still running past
    // the deadline is killed and reaped, and the caller keeps its status at -1.
    while (::waitpid(pid, &waitStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

const char* CliPath() {
    return ZENFIL_CLI_PATH;
}

// The pointers point into args, which must outlive the vector and stay unresized. The trailing
// nullptr is the terminator execv needs.
std::vector<char*> ArgvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

int ExitStatusOf(int waitStatus) {
    // Example: a child killed by SIGTERM (15) gives 128 + 15 = 143, as $? would.
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : -1;
}

int EndingSignalOf(int waitStatus) {
    return WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
}

CliChild StartCli(const CliCall& call) {
    int input[2], out[2], err[2];
    // When any pipe fails the result is a default CliChild, for which FinishCli reads nothing and
    // leaves the status at -1.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        // Without input the child reads /dev/null, which ends at once, so it never waits for a
        // key.
        const int stdinFd = call.input ? input[0] : ::open("/dev/null", O_RDONLY);
        ExecInChild(call, stdinFd, out[1], err[1]);
    }
    ::close(input[0]);
    ::close(out[1]);
    ::close(err[1]);
    // Keys are short; the pipe takes them whole before the child reads.
    if (call.input) [[maybe_unused]]
        const ssize_t ignored = ::write(input[1], call.input->data(), call.input->size());
    ::close(input[1]);
    // The write end of the input pipe is already closed, so the child sees end of file right after
    // the key.
    return {child, out[0], err[0]};
}

CliRun FinishCli(const CliChild& child) {
    // One deadline, a minute from now, serves both the draining loop and the final wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    CliRun run;
    bool outOpen = child.out >= 0, errOpen = child.err >= 0;
    while (outOpen || errOpen) {
        // poll ignores a negative descriptor, so a pipe that has ended drops out of the set.
        pollfd fds[2] = {{outOpen ? child.out : -1, POLLIN, 0}, {errOpen ? child.err : -1, POLLIN, 0}};
        // Past the deadline SIGKILL is sent on every pass until the pipes close, which ends the
        // loop.
        if (std::chrono::steady_clock::now() > deadline) ::kill(child.pid, SIGKILL);
        if (::poll(fds, 2, 100) < 0 && errno != EINTR) break;
        // Any revents, POLLHUP included, leads to a read; a hang-up reads 0 bytes and closes that
        // pipe.
        if (fds[0].revents != 0) ReadInto(child.out, run.out, outOpen);
        if (fds[1].revents != 0) ReadInto(child.err, run.err, errOpen);
    }
    if (child.out >= 0) ::close(child.out);
    if (child.err >= 0) ::close(child.err);
    int waitStatus = 0;
    // A pid of -1 (the start failed) is never waited for, so status and signal keep their
    // defaults.
    if (child.pid > 0 && WaitWithin(child.pid, waitStatus, deadline)) {
        run.status = ExitStatusOf(waitStatus);
        run.signal = EndingSignalOf(waitStatus);
    }
    return run;
}

CliRun RunCli(const CliCall& call) {
    return FinishCli(StartCli(call));
}

// The descriptor is nonblocking. When the watch cannot be added it is closed and m_fd becomes -1,
// and WaitForReads then gives false for any positive count.
ReadWatch::ReadWatch(const std::string& path) : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (m_fd >= 0 && ::inotify_add_watch(m_fd, path.c_str(), IN_ACCESS) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

ReadWatch::~ReadWatch() {
    if (m_fd >= 0) ::close(m_fd);
}

bool ReadWatch::WaitForReads(int reads) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int seen = 0;
    // Each pass waits up to 100 ms for events. A timeout or a poll error just re-checks the
    // deadline.
    while (m_fd >= 0 && seen < reads && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{m_fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        alignas(inotify_event) char events[4096];
        const ssize_t got = ::read(m_fd, events, sizeof events);
        // inotify records vary in length: each is the fixed header plus event->len bytes of name,
        // so the walk steps by both. A failed read leaves got negative and the walk is skipped.
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            seen += (event->mask & IN_ACCESS) != 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return seen >= reads;
}
