#include "cli/ProgressBar.h"

#include <algorithm>
#include <cstdio>

#include "cipher/ThreadStart.h"
#include "cli/DisplayColumns.h"
#include "cli/TextOutput.h"

namespace {

constexpr auto kFirstDraw = std::chrono::milliseconds(100);
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
constexpr std::size_t kBarCells = 10;

std::string Bytes(double bytes) {
    static const char* const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    std::size_t unit = 0;
    while (bytes >= 1024.0 && unit + 1 < std::size(kUnits)) {
        bytes /= 1024.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, kUnits[unit]);
    return text;
}

std::string Elapsed(double seconds) {
    const auto whole = static_cast<unsigned long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lu:%02lu", whole / 60, whole % 60);
    return text;
}

}  // namespace

std::string ProgressLine(const std::string& label, const std::string& name, std::uint64_t done, std::uint64_t total,
                         double seconds, std::size_t width) {
    const double fraction = total == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
    const auto filled = static_cast<std::size_t>(fraction * kBarCells);
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100.0));
    std::string right = " [" + std::string(filled, '#') + std::string(kBarCells - filled, '-') + "] " + percent + "  " +
                        Bytes(static_cast<double>(done)) + " / " + Bytes(static_cast<double>(total));
    if (seconds > 0.0) right += "  " + Bytes(static_cast<double>(done) / seconds) + "/s  " + Elapsed(seconds);

    // Fitted by columns, not characters, since a wide name that wraps makes
    // every redraw a new line; the last column stays free, so that no
    // terminal wraps the line. The end of a path names the file.
    const std::size_t room = width > 1 ? width - 1 : 0;
    const std::string left = label + " ";
    const std::size_t fixed = DisplayColumns(left) + DisplayColumns(right);
    if (fixed >= room) return LastColumns(left + name + right, room);
    return left + LastColumns(name, room - fixed) + right;
}

ProgressBar::ProgressBar(bool shown, std::string label, std::string name, std::uint64_t total)
    : m_drawn(shown), m_label(std::move(label)), m_name(std::move(name)), m_total(total) {}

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
                                          TerminalColumns(TextStream::Error));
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
