#pragma once

#include <atomic>
#include <csignal>
#include <stop_token>
#include <thread>

// Turns Ctrl-C (SIGINT), SIGTERM and a hang-up (SIGHUP) into a stop request
// that the running job sees at its next block, so that a stopped job
// removes what it wrote like any other failure. No work happens in a signal
// handler: the signals are blocked in every thread and one watcher thread
// takes them with sigwait.
//
// Construct it first in main, before any other thread exists: threads
// inherit the blocked set, and a thread that did not would take the signal
// with its default action and end the process mid-write.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool IsWatching() const { return m_watcher.joinable(); }
    std::stop_token Token() const { return m_source.get_token(); }

    // Readable once a stop has been requested, for waits that are not jobs
    // (a key prompt).
    int StopFd() const { return m_pipe[0]; }

    // The signal that asked for the stop; 0 while none has.
    int Signal() const { return m_signal.load(); }

private:
    void Watch();

    sigset_t m_signals{};
    std::stop_source m_source;
    std::atomic<int> m_signal{0};
    std::atomic<bool> m_ending{false};
    int m_pipe[2] = {-1, -1};
    std::thread m_watcher;
};

// The exit status after a stop by the signal: 128 + its number, as a shell
// reports a program the signal ended.
inline int ExitStatusOfSignal(int signal) {
    return 128 + signal;
}
