/*
 * Runs a job on its own thread while the calling thread polls a condition on that thread's kernel
 * id every millisecond. The first time the condition holds, it asks the job to stop through its
 * stop token. The outcome is read only after the thread is joined.
 */
#include "tests/support/StoppedJob.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

StoppedJob RunAndStopWhen(const std::function<JobResult(std::stop_token)>& job,
                          const std::function<bool(pid_t thread)>& when) {
    StoppedJob outcome;
    std::stop_source stop;
    std::atomic<pid_t> jobThread{0};
    std::atomic<bool> finished{false};
    Clock::time_point asked{};
    std::atomic<bool> askedYet{false};  // publishes asked to the job's thread
    std::thread runner([&] {
        // The kernel's thread id rather than std::thread's id, since /proc/self/task is keyed by
        // it.
        jobThread = static_cast<pid_t>(::syscall(SYS_gettid));
        outcome.result = job(stop.get_token());
        if (askedYet) outcome.latency = std::chrono::duration<double>(Clock::now() - asked).count();
        finished = true;
    });
    while (!finished) {
        if (jobThread != 0 && when(jobThread)) {
            asked = Clock::now();
            askedYet = true;
            outcome.stopAsked = stop.request_stop();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    runner.join();
    return outcome;
}

long CurrentSystemCall(pid_t thread) {
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    file >> number;
    return number;
}
