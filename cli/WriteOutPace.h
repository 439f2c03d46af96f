#pragma once

#include <chrono>
#include <cstdint>

// How many bytes of a batch's outputs may wait for the disk at once: about
// half a second of the disk's work, learnt from how fast the outputs reach
// it. A stop waits for those bytes (a file whose writeback has begun cannot
// be called back, and the last close of it waits for it too), so on a slow
// stick a few MiB, where a fast disk gets tens of MiB and never waits.
class WriteOutPace {
public:
    WriteOutPace();

    std::uint64_t MostUnwritten() const { return m_most; }

    // One output reached the disk; waited says whether that took the disk
    // noticeable time, or it had been there already.
    void Settled(std::uint64_t bytes, bool waited);

private:
    using Clock = std::chrono::steady_clock;

    std::uint64_t m_most;
    Clock::time_point m_lastSettled;
    // What reached the disk while it was behind, since the rate was last
    // taken: one small file says little about a disk.
    std::uint64_t m_sampleBytes = 0;
    Clock::duration m_sampleTime{};
};
