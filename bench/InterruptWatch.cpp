/*
 * Blocks the termination signals in the calling thread and leaves a detached thread waiting for
 * them to raise g_interrupted.
 */
#include "bench/InterruptWatch.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

std::atomic<bool> g_interrupted{false};

void WatchInterrupts() {
    // Static, so the detached thread can reach it after this function returns.
    static sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
    // The mask is set before the thread starts, so the new thread inherits it; if this fails, no
    // watcher is started.
    if (::pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
    std::thread([] {
        int signal = 0;
        ::sigwait(&signals, &signal);
        g_interrupted = true;
    }).detach();
}
