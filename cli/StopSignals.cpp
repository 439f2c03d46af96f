#include "cli/StopSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <thread>

struct StopSignals::State {
    sigset_t signals{};
    std::stop_source source;
    std::atomic<int> signal{0};
    int pipe[2] = {-1, -1};
};

namespace {

// A signal ignored from the start (nohup's SIGHUP, Ctrl-C for a job a
// script put in the background) must go on being ignored; blocked and
// waited for, it would be taken after all.
bool StartedIgnoring(int signal) {
    struct sigaction action {};
    return ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

void Watch(StopSignals::State& state) {
    for (;;) {
        int signal = 0;
        if (::sigwait(&state.signals, &signal) != 0) continue;
        // The first signal decides the exit status; a later one asks for
        // nothing more than the first already did.
        int none = 0;
        if (state.signal.compare_exchange_strong(none, signal)) {
            state.source.request_stop();
            const char byte = 's';
            [[maybe_unused]] const ssize_t ignored = ::write(state.pipe[1], &byte, 1);
        }
    }
}

}  // namespace

StopSignals::StopSignals() {
    auto* state = new State;
    sigemptyset(&state->signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (!StartedIgnoring(signal)) sigaddset(&state->signals, signal);
    }
    if (::pthread_sigmask(SIG_BLOCK, &state->signals, nullptr) != 0 ||
        ::pipe2(state->pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        delete state;
        return;
    }
    std::thread(Watch, std::ref(*state)).detach();
    m_state = state;
}

std::stop_token StopSignals::Token() const {
    return m_state != nullptr ? m_state->source.get_token() : std::stop_token();
}

int StopSignals::StopFd() const {
    return m_state != nullptr ? m_state->pipe[0] : -1;
}

int StopSignals::Signal() const {
    return m_state != nullptr ? m_state->signal.load() : 0;
}
