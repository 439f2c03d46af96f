#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "cipher/JobObserver.h"

// One line on a terminal that follows one file's job: label, name, bar,
// percentage, bytes done and speed. It is redrawn at most ten times a
// second, whatever the job reports, and never for a file done in less than
// a tenth of a second, so that a batch of small files does not flicker.
class ProgressBar : public IJobObserver {
public:
    // fd < 0 draws nothing.
    ProgressBar(int fd, std::string label, std::string name, std::uint64_t total);

    void OnJobStarted() override;
    void OnJobProgress(int position) override;
    void OnJobProgressRun(int position, std::uint64_t count) override;

    // Removes the line, if one was drawn, so the outcome's line takes its place.
    void Clear();

private:
    using Clock = std::chrono::steady_clock;

    void Advance(std::uint64_t bytes);
    void Draw(Clock::time_point now);

    int m_fd;
    std::string m_label;
    std::string m_name;
    std::uint64_t m_total;
    std::uint64_t m_done = 0;
    Clock::time_point m_started{};
    Clock::time_point m_drawn{};
    bool m_shown = false;
};

// The text of the line for the given state, fitted into width columns.
std::string ProgressLine(const std::string& label, const std::string& name, std::uint64_t done, std::uint64_t total,
                         double seconds, std::size_t width);
