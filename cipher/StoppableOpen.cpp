#include "cipher/StoppableOpen.h"

#include <fcntl.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

// A real-time signal that neither the C library nor the toolkit uses.
int InterruptSignal() {
    return SIGRTMIN + 4;
}

extern "C" void LeaveTheCall(int) {}

// Without SA_RESTART, so that the interrupted open returns EINTR.
bool InterruptInstalled() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = LeaveTheCall;
        ::sigemptyset(&action.sa_mask);
        return ::sigaction(InterruptSignal(), &action, nullptr) == 0;
    }();
    return installed;
}

struct Opener {
    pthread_t thread = ::pthread_self();
    std::atomic<bool> inCall{true};
};

// One signal can land after the opener looked at the token and before the
// call begins; the next one then finds it waiting. A thread the kernel
// holds where no signal reaches it is given up on, so that the one asking
// for the stop goes on.
void InterruptUntilOut(const Opener& opener) {
    constexpr int kMostSignals = 100;
    constexpr auto kBetweenSignals = std::chrono::microseconds(500);
    if (::pthread_equal(opener.thread, ::pthread_self())) return;
    for (int sent = 0; sent < kMostSignals && opener.inCall.load(); ++sent) {
        if (::pthread_kill(opener.thread, InterruptSignal()) != 0) return;
        std::this_thread::sleep_for(kBetweenSignals);
    }
}

// The signal reaches this thread only while it waits here.
class InterruptOpen {
public:
    InterruptOpen() {
        sigset_t only{};
        ::sigemptyset(&only);
        ::sigaddset(&only, InterruptSignal());
        ::pthread_sigmask(SIG_UNBLOCK, &only, &m_before);
    }
    ~InterruptOpen() { ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    InterruptOpen(const InterruptOpen&) = delete;
    InterruptOpen& operator=(const InterruptOpen&) = delete;

private:
    sigset_t m_before{};
};

}  // namespace

FileDescriptor OpenUnlessStopped(const char* path, int flags, const std::stop_token& stop) {
    if (!stop.stop_possible() || !InterruptInstalled()) return FileDescriptor(::open(path, flags));
    const InterruptOpen unblocked;
    Opener opener;
    FileDescriptor opened;
    {
        const std::stop_callback interrupt(stop, [&opener] { InterruptUntilOut(opener); });
        while (!stop.stop_requested()) {
            opened = FileDescriptor(::open(path, flags));
            if (opened.IsOpen() || errno != EINTR) break;
        }
        const int error = errno;
        opener.inCall = false;
        errno = error;
    }
    if (!opened.IsOpen() && stop.stop_requested()) errno = EINTR;
    return opened;
}
