#include "cli/WriteOutPace.h"

#include <algorithm>

namespace {

constexpr double kSecondsOfWork = 0.5;
constexpr std::uint64_t kSmallest = std::uint64_t{1} << 20;
constexpr std::uint64_t kLargest = std::uint64_t{64} << 20;
// Small enough that a slow stick's first files cost a stop little more
// than a second before its rate is known; a fast disk soon doubles it.
constexpr std::uint64_t kFirst = std::uint64_t{2} << 20;
// Long enough to see the disk's rate, not one request's latency.
constexpr std::chrono::milliseconds kSampleTime{100};

}  // namespace

WriteOutPace::WriteOutPace() : m_most(kFirst), m_lastSettled(Clock::now()) {}

// While the disk keeps up, the time between two outputs is the batch's own
// (or a pause of it): the allowance only doubles, so that one pause cannot
// let many seconds of the disk's work pile up.
void WriteOutPace::Settled(std::uint64_t bytes, bool waited) {
    const Clock::time_point now = Clock::now();
    const Clock::duration since = now - m_lastSettled;
    m_lastSettled = now;
    if (!waited) {
        m_most = std::min(m_most * 2, kLargest);
        return;
    }
    m_sampleBytes += bytes;
    m_sampleTime += since;
    if (m_sampleTime < kSampleTime) return;
    const double rate = static_cast<double>(m_sampleBytes) / std::chrono::duration<double>(m_sampleTime).count();
    m_sampleBytes = 0;
    m_sampleTime = {};
    const auto wanted = static_cast<std::uint64_t>(rate * kSecondsOfWork);
    m_most = std::clamp(wanted, kSmallest, std::min(m_most * 2, kLargest));
}
