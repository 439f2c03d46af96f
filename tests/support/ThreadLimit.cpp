/*
 * Probes the thread limit by starting a thread that returns at once and then joining it.
 */
#include "tests/support/ThreadLimit.h"

#include <pthread.h>

bool AnotherThreadStarts() {
    pthread_t thread;
    if (::pthread_create(
            &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) != 0)
        return false;
    ::pthread_join(thread, nullptr);
    return true;
}
