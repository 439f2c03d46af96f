/*
 * Blocks SIGXFSZ in the calling thread for the object's lifetime, so that a write past the
 * file-size limit fails instead of ending the process; the destructor undoes only a block this
 * object added.
 */
#include "cipher/FileSizeSignalBlock.h"

#include <pthread.h>
#include <signal.h>

#include <ctime>

namespace {

sigset_t FileSizeSignal() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGXFSZ);
    return signals;
}

}  // namespace

FileSizeSignalBlock::FileSizeSignalBlock() {
    const sigset_t signals = FileSizeSignal();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    m_blockedHere = sigismember(&previous, SIGXFSZ) != 1;
}

FileSizeSignalBlock::~FileSizeSignalBlock() {
    if (!m_blockedHere) return;  // blocked before: nothing of ours to undo
    const sigset_t signals = FileSizeSignal();
    const timespec noWait{};
    // Drains any SIGXFSZ left pending, without waiting, because unblocking with one pending would
    // deliver it at once.
    while (sigtimedwait(&signals, nullptr, &noWait) == SIGXFSZ) {}
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}
