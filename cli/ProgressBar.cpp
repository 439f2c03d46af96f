#include "cli/ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cipher/ThreadStart.h"
#include "cli/DisplayColumns.h"
#include "cli/TextOutput.h"

namespace {

constexpr auto kFirstDraw = std::chrono::milliseconds(100);
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
constexpr std::size_t kBarCells = 10;

// Always one decimal above bytes, so that the figures keep their width
// while they grow.
std::string Bytes(double bytes, const std::string& decimalSeparator) {
    static const char* const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    std::size_t unit = 0;
    while (bytes >= 1024.0 && unit + 1 < std::size(kUnits)) {
        bytes /= 1024.0;
        ++unit;
    }
    if (unit == 0) return std::to_string(static_cast<std::uint64_t>(bytes)) + " B";
    const auto tenths = static_cast<std::uint64_t>(bytes * 10.0 + 0.5);
    return std::to_string(tenths / 10) + decimalSeparator + std::to_string(tenths % 10) + " " + kUnits[unit];
}

std::string Elapsed(double seconds) {
    const auto whole = static_cast<unsigned long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lu:%02lu", whole / 60, whole % 60);
    return text;
}

double Fraction(std::uint64_t done, std::uint64_t total) {
    return total == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
}

std::string Percent(double fraction) {
    return std::to_string(static_cast<int>(fraction * 100.0)) + "%";
}

// What follows the name, from the most to the least the line can hold; the
// line takes the first that leaves the name a column, so that a narrow
// terminal loses the time, then the speed, then the figures, but never a
// part of a number.
std::vector<std::string> RightParts(std::uint64_t done, std::uint64_t total, double seconds,
                                    const std::string& decimalSeparator) {
    const double fraction = Fraction(done, total);
    const auto filled = static_cast<std::size_t>(fraction * kBarCells);
    std::string percent = Percent(fraction);
    percent.insert(0, 4 - percent.size(), ' ');
    const std::string bar = " [" + std::string(filled, '#') + std::string(kBarCells - filled, '-') + "] " + percent;
    const std::string figures = bar + "  " + Bytes(static_cast<double>(done), decimalSeparator) + " / " +
                                Bytes(static_cast<double>(total), decimalSeparator);
    if (seconds <= 0.0) return {figures, bar};
    const std::string speed = figures + "  " + Bytes(static_cast<double>(done) / seconds, decimalSeparator) + "/s";
    return {speed + "  " + Elapsed(seconds), speed, figures, bar};
}

}  // namespace

std::string ProgressLine(const std::string& label, const std::string& name, std::uint64_t done, std::uint64_t total,
                         double seconds, std::size_t width, const std::string& decimalSeparator) {
    // Fitted by columns, not characters, since a wide name that wraps makes
    // every redraw a new line; the last column stays free, so that no
    // terminal wraps the line. The end of a path names the file.
    const std::size_t room = width > 1 ? width - 1 : 0;
    const std::string left = label + " ";
    const std::vector<std::string> rights = RightParts(done, total, seconds, decimalSeparator);
    for (const std::string& right : rights) {
        const std::size_t fixed = DisplayColumns(left) + DisplayColumns(right);
        if (fixed < room) return left + LastColumns(name, room - fixed) + right;
    }
    // Too narrow for the label: the name and the bar, then the share alone.
    const std::string& bar = rights.back();
    if (DisplayColumns(bar) < room) return LastColumns(name, room - DisplayColumns(bar)) + bar;
    const std::string percent = Percent(Fraction(done, total));
    return percent.size() <= room ? percent : std::string();
}

ProgressBar::ProgressBar(bool shown, std::string label, std::string name, std::uint64_t total,
                         std::string decimalSeparator)
    : m_drawn(shown),
      m_label(std::move(label)),
      m_name(std::move(name)),
      m_total(total),
      m_decimalSeparator(std::move(decimalSeparator)) {}

ProgressBar::~ProgressBar() {
    StopRedrawing();
}

void ProgressBar::OnJobStarted() {
    m_started = Clock::now();
    if (!m_drawn) return;
    // At the process limit the bar is not redrawn; the job goes on.
    TryStartThread(m_redrawer, [this](std::stop_token stop) { RedrawUntilStopped(stop); });
}

void ProgressBar::OnJobProgress(int) {
    m_done.fetch_add(1, std::memory_order_relaxed);
}

void ProgressBar::OnJobProgressRun(int, std::uint64_t count) {
    m_done.fetch_add(count, std::memory_order_relaxed);
}

void ProgressBar::RedrawUntilStopped(const std::stop_token& stop) {
    if (!Sleep(stop, kFirstDraw)) return;
    do {
        Draw();
    } while (Sleep(stop, kRedrawInterval));
}

// False once the line is to go.
bool ProgressBar::Sleep(const std::stop_token& stop, Clock::duration interval) {
    std::unique_lock lock(m_sleepMutex);
    m_sleep.wait_for(lock, stop, interval, [] { return false; });
    return !stop.stop_requested();
}

void ProgressBar::Draw() {
    const double seconds = std::chrono::duration<double>(Clock::now() - m_started).count();
    const std::string line = ProgressLine(m_label, m_name, m_done.load(std::memory_order_relaxed), m_total, seconds,
                                          TerminalColumns(TextStream::Error), m_decimalSeparator);
    m_shown = WriteText(TextStream::Error, "\r" + line + "\033[K") || m_shown;
}

void ProgressBar::StopRedrawing() {
    if (!m_redrawer.joinable()) return;
    m_redrawer.request_stop();
    m_redrawer.join();
}

void ProgressBar::Clear() {
    StopRedrawing();
    if (m_shown) WriteText(TextStream::Error, "\r\033[K");
    m_shown = false;
}
