#pragma once

#include <cstdint>

// Follows one file job from inside its call; the job does not own it.
class IJobObserver {
public:
    virtual ~IJobObserver() = default;

    // Both files are open; called once, and never in a job that fails before.
    virtual void OnJobStarted() = 0;

    // Position 0..100 of one byte, floor(i * 101 / N) for byte i of N.
    virtual void OnJobProgress(int position) = 0;

    // The position holds for the next count bytes. The job reports this way
    // so that a large file costs one call per run, not one per byte; the
    // default keeps an observer that knows only OnJobProgress seeing exactly
    // one call per byte.
    virtual void OnJobProgressRun(int position, std::uint64_t count);
};
