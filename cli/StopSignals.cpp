#include "cli/StopSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// Ends the watcher when the program is done; any other sender of it is
// ignored.
constexpr int kWakeSignal = SIGUSR1;

}  // namespace

StopSignals::StopSignals() {
    sigemptyset(&m_signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, kWakeSignal}) sigaddset(&m_signals, signal);
    if (::pthread_sigmask(SIG_BLOCK, &m_signals, nullptr) != 0) return;
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_watcher = std::thread([this] { Watch(); });
}

StopSignals::~StopSignals() {
    if (m_watcher.joinable()) {
        m_ending = true;
        ::pthread_kill(m_watcher.native_handle(), kWakeSignal);
        m_watcher.join();
    }
    for (const int fd : m_pipe) {
        if (fd >= 0) ::close(fd);
    }
}

void StopSignals::Watch() {
    for (;;) {
        int signal = 0;
        if (::sigwait(&m_signals, &signal) != 0) continue;
        if (signal == kWakeSignal) {
            if (m_ending) return;
            continue;
        }
        // The first signal decides the exit status; a second one asks for
        // nothing more than the first already did.
        int none = 0;
        if (m_signal.compare_exchange_strong(none, signal)) {
            m_source.request_stop();
            const char byte = 's';
            [[maybe_unused]] const ssize_t ignored = ::write(m_pipe[1], &byte, 1);
        }
    }
}
