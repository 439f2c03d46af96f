#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "cipher/JobObserver.h"

// One line on a terminal that follows one file's job: label, name, bar,
// percentage, bytes done, speed and time taken. A thread of its own redraws
// it five times a second whether or not the job reported anything new, so
// that a job waiting for a slow disk shows a slow bar and a running clock,
// never a frozen line; a file done in less than a tenth of a second gets no
// line at all, so that a batch of small files does not flicker.
class ProgressBar : public IJobObserver {
public:
    // Drawn on standard error when shown, else nothing is drawn. name is
    // shown as it is: escape it first (ShownName).
    ProgressBar(bool shown, std::string label, std::string name, std::uint64_t total, std::string decimalSeparator);
    ~ProgressBar() override;
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void OnJobStarted() override;
    void OnJobProgress(int position) override;
    void OnJobProgressRun(int position, std::uint64_t count) override;

    // Removes the line, if one was drawn, so the outcome's line takes its place.
    void Clear();

private:
    using Clock = std::chrono::steady_clock;

    void RedrawUntilStopped(const std::stop_token& stop);
    bool Sleep(const std::stop_token& stop, Clock::duration interval);
    void Draw();
    void StopRedrawing();

    bool m_drawn;
    std::string m_label;
    std::string m_name;
    std::uint64_t m_total;
    std::string m_decimalSeparator;
    std::atomic<std::uint64_t> m_done{0};
    Clock::time_point m_started{};
    bool m_shown = false;  // the redrawing thread's until it is joined
    std::mutex m_sleepMutex;
    std::condition_variable_any m_sleep;
    std::jthread m_redrawer;
};

// The text of the line for the given state, fitted into width terminal
// columns less one; seconds is the time the job has taken so far. Figures
// are written with the language's decimal separator.
std::string ProgressLine(const std::string& label, const std::string& name, std::uint64_t done, std::uint64_t total,
                         double seconds, std::size_t width, const std::string& decimalSeparator);
