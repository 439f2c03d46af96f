#pragma once

#include <cstdint>

#include "cipher/JobObserver.h"

// A job's observer that shows nothing: the benchmarks time the job alone.
class SilentObserver : public IJobObserver {
public:
    void OnJobStarted() override {}
    void OnJobProgress(int) override {}
    void OnJobProgressRun(int, std::uint64_t) override {}
};
