#include "cli/StopSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "cipher/ProgramProcess.h"
#include "cipher/ThreadStart.h"
#include "cli/KernelHold.h"
#include "cli/ShownName.h"
#include "cli/TextOutput.h"
#include "cli/posix/QuietTerminal.h"
#include "cli/posix/StopFd.h"

struct StopSignals::State {
    sigset_t signals{};
    std::stop_source source;
    std::atomic<int> signal{0};
    std::atomic<const CauseTextTable*> texts{nullptr};
    int pipe[2] = {-1, -1};
};

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int kJobControlSignals[] = {SIGTSTP, SIGCONT};

// A signal ignored from the start (nohup's SIGHUP, Ctrl-C for a job a
// script put in the background) must go on being ignored; blocked and
// waited for, it would be taken after all.
bool StartedIgnoring(int signal) {
    struct sigaction action {};
    return ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

bool IsPending(int signal) {
    sigset_t pending{};
    return ::sigpending(&pending) == 0 && ::sigismember(&pending, signal) == 1;
}

// Stops the whole process as Ctrl-Z does when nothing handles it, so that
// the shell sees a stopped job; returns once it is continued.
void StopAsByDefault() {
    sigset_t only{};
    ::sigemptyset(&only);
    ::sigaddset(&only, SIGTSTP);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(SIGTSTP);
    ::pthread_sigmask(SIG_BLOCK, &only, nullptr);
}

void TakeJobControl(int signal) {
    if (signal == SIGTSTP) {
        QuietTerminal::PutBackBeforeStop();
        StopAsByDefault();
        // The system does not stop an orphaned process group, and then no
        // SIGCONT follows to quieten the terminal again.
        if (IsPending(SIGCONT)) return;
    }
    QuietTerminal::QuietenAfterContinue();
}

// A hang-up often comes twice (from the shell, then from the system as the
// shell ends); only a signal that a person sends again means "now".
bool EndsAtOnceWhenRepeated(int signal) {
    return signal != SIGHUP;
}

// The process ends at once only where no thread waits in the kernel; where
// one does, it stays until that wait ends, and the user learns why and
// what may be left behind, while the names can still be found.
void SayWhatHoldsTheProcess(const CauseTextTable* texts) {
    if (texts == nullptr) return;
    const auto shown = [](const std::string& name) { return ShownName(name); };
    for (const std::string& line : KernelHoldNotice(LookAtKernelHold(), *texts, shown)) {
        WriteLine(TextStream::Error, line);
    }
}

void TakeStop(StopSignals::State& state, int signal) {
    // The first signal decides how the program ends; a second one ends it
    // now, as its default action would have.
    int none = 0;
    if (!state.signal.compare_exchange_strong(none, signal)) {
        if (!EndsAtOnceWhenRepeated(signal)) return;
        QuietTerminal::PutBackBeforeStop();
        SayWhatHoldsTheProcess(state.texts.load());
        EndBySignal(signal);
    }
    state.source.request_stop();
    const char byte = 's';
    [[maybe_unused]] const ssize_t ignored = ::write(state.pipe[1], &byte, 1);
}

void Watch(StopSignals::State& state) {
    for (;;) {
        int signal = 0;
        if (::sigwait(&state.signals, &signal) != 0) continue;
        if (signal == SIGTSTP || signal == SIGCONT) {
            TakeJobControl(signal);
        } else {
            TakeStop(state, signal);
        }
    }
}

// At the user's process limit no thread can be had; that must not end the
// program before it has done anything.
bool WatcherStarted(StopSignals::State& state) {
    std::thread watcher;
    if (!TryStartThread(watcher, [&state] { Watch(state); })) return false;
    watcher.detach();
    return true;
}

}  // namespace

StopSignals::StopSignals() {
    auto* state = new State;
    sigemptyset(&state->signals);
    for (const int signal : kStopSignals) {
        if (!StartedIgnoring(signal)) sigaddset(&state->signals, signal);
    }
    for (const int signal : kJobControlSignals) {
        if (!StartedIgnoring(signal)) sigaddset(&state->signals, signal);
    }
    if (::pthread_sigmask(SIG_BLOCK, &state->signals, nullptr) != 0 ||
        ::pipe2(state->pipe, O_CLOEXEC | O_NONBLOCK) != 0 || !WatcherStarted(*state)) {
        // Nothing would ever take the blocked signals: they keep their
        // default actions instead, and a stop ends the program at once.
        ::pthread_sigmask(SIG_UNBLOCK, &state->signals, nullptr);
        for (const int fd : state->pipe) {
            if (fd >= 0) ::close(fd);
        }
        delete state;
        return;
    }
    m_state = state;
}

std::stop_token StopSignals::Token() const {
    return m_state != nullptr ? m_state->source.get_token() : std::stop_token();
}

int StopFdOf(const StopSignals& stops) {
    const StopSignals::State* state = stops.Watched();
    return state != nullptr ? state->pipe[0] : -1;
}

void EndAfterStop(const StopSignals& stops) {
    const StopSignals::State* state = stops.Watched();
    EndBySignal(state != nullptr ? state->signal.load() : 0);
}

void EndAfterHangUp() {
    EndBySignal(SIGHUP);
}

void StopSignals::SpeakIn(const CauseTextTable& texts) {
    if (m_state != nullptr) m_state->texts = &texts;
}
