#include "cipher/ProgramProcess.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace {

// Each closed one of 0, 1 and 2 in turn: open() gives the lowest free
// number, so /dev/null lands on exactly the one that was missing.
void OpenMissingStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) continue;
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // Not where it belongs: a lower number was free after all, or
        // /dev/null is missing; a stray descriptor helps no one.
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

void KeepMemoryOutOfDumps() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

}  // namespace

void PrepareProgramProcess() {
    OpenMissingStandardDescriptors();
    KeepMemoryOutOfDumps();
}

void EndBySignal(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    ::sigaction(signal, &action, &previous);
    if (previous.sa_handler != SIG_IGN) {
        sigset_t only{};
        ::sigemptyset(&only);
        ::sigaddset(&only, signal);
        // Delivered to this thread as soon as it is unblocked here.
        ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(signal);
    }
    ::_exit(128 + signal);
}
