#include "bench/ChildProgram.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {

[[noreturn]] void BecomeProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                                int inheritedFd) {
    for (const std::string& entry : environment) {
        const std::size_t equals = entry.find('=');
        ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    // A group of its own: Ctrl-C on the terminal reaches the benchmark
    // alone, which then ends its programs in order (the X server last).
    ::setpgid(0, 0);
    // The benchmark takes its signals on a thread of its own; the program
    // must hear them itself.
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    if (inheritedFd != -1) ::fcntl(inheritedFd, F_SETFD, 0);
    const int nowhere = ::open("/dev/null", O_RDWR);
    ::dup2(nowhere, STDIN_FILENO);
    ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(nowhere, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

}  // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                           int inheritedFd) {
    m_pid = ::fork();
    if (m_pid == 0) BecomeProgram(arguments, environment, inheritedFd);
}

ChildProgram::~ChildProgram() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    WaitForExit();
}

std::optional<int> ChildProgram::WaitForExit() {
    if (m_pid <= 0) return std::nullopt;
    int status = 0;
    pid_t ended = 0;
    do {
        ended = ::waitpid(m_pid, &status, 0);
    } while (ended == -1 && errno == EINTR);
    m_pid = -1;
    if (ended == -1 || !WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

bool RunToSuccess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    ChildProgram program(arguments, environment);
    return program.WaitForExit() == 0;
}
