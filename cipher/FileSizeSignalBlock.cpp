/*
 * Blocks SIGXFSZ for the calling thread and saves its old mask, then on destruction throws away
 * any pending SIGXFSZ and puts that mask back.
 */
#include "cipher/FileSizeSignalBlock.h"

#include <pthread.h>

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
    pthread_sigmask(SIG_BLOCK, &signals, &m_previous);
}

FileSizeSignalBlock::~FileSizeSignalBlock() {
    if (sigismember(&m_previous, SIGXFSZ) == 1) return;  // blocked before: nothing of ours to undo
    const sigset_t signals = FileSizeSignal();
    const timespec noWait{};
    // A zero timeout only polls, so each pending SIGXFSZ is taken without waiting, and the loop
    // ends once none is left.
    while (sigtimedwait(&signals, nullptr, &noWait) == SIGXFSZ) {}
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}
