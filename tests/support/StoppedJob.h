#pragma once

#include <sys/types.h>

#include <functional>
#include <stop_token>

#include "cipher/JobResult.h"

// A job run on a thread of its own and asked to stop once a condition on
// that thread holds (the disk has half the file, the thread is in fsync),
// for tests and measurements of how a stop is heard.
struct StoppedJob {
    JobResult result = JR_DONE;
    bool stopAsked = false;  // false when the job ended before the condition held
    // Seconds from the request to the job's return: a figure for the
    // benchmark; tests hold a stop's reach in bytes, never in time.
    double latency = -1.0;
};

StoppedJob RunAndStopWhen(const std::function<JobResult(std::stop_token)>& job,
                          const std::function<bool(pid_t thread)>& when);

// The system call a thread of this process is in, from /proc; -1 when it
// cannot be told.
long CurrentSystemCall(pid_t thread);
