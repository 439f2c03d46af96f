/*
 * Forks a child that takes a write lease on the file and reports over a pipe. It sends one byte
 * saying whether it holds the lease, then another once an open has asked it to let go. After that
 * it never releases the lease.
 */
#include "tests/support/StubbornLease.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void HoldForever(const char* name, int report) {
    // SIGIO, the lease-break signal, is blocked before the lease is taken, so it queues for
    // sigwaitinfo instead of ending the child.
    sigset_t breakSignal;
    ::sigemptyset(&breakSignal);
    ::sigaddset(&breakSignal, SIGIO);
    ::sigprocmask(SIG_BLOCK, &breakSignal, nullptr);
    const int fd = ::open(name, O_RDONLY);
    const bool held = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    (void)!::write(report, held ? "y" : "n", 1);
    if (!held) ::_exit(1);
    siginfo_t info;
    ::sigwaitinfo(&breakSignal, &info);
    (void)!::write(report, "b", 1);
    for (;;) ::pause();
}

}  // namespace

StubbornLease::StubbornLease(const char* name) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) HoldForever(name, report[1]);
    ::close(report[1]);
    m_breaks = report[0];
    char answer = 0;
    m_holding = m_pid > 0 && ::read(m_breaks, &answer, 1) == 1 && answer == 'y';
}

StubbornLease::~StubbornLease() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_breaks >= 0) ::close(m_breaks);
}

bool StubbornLease::WaitForBreak() const {
    char answer = 0;
    return ::read(m_breaks, &answer, 1) == 1 && answer == 'b';
}

bool StubbornLease::StillHeld() const {
    return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0;
}
