#pragma once

#include <atomic>

// What the running job last told its observer. The job writes it on its own
// thread; the window reads it on its thread at its own pace, so a fast job
// is never held up by painting.
class JobProgress {
public:
    static constexpr int kNoPosition = -1;

    void Reset() {
        m_started.store(false, std::memory_order_relaxed);
        m_position.store(kNoPosition, std::memory_order_relaxed);
    }
    void MarkStarted() { m_started.store(true, std::memory_order_relaxed); }
    void Report(int position) { m_position.store(position, std::memory_order_relaxed); }

    bool Started() const { return m_started.load(std::memory_order_relaxed); }
    int Position() const { return m_position.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_started{false};
    std::atomic<int> m_position{kNoPosition};
};
