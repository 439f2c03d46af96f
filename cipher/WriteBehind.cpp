#include "cipher/WriteBehind.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

namespace {

// How much of the disk's work one window holds. Two windows are the most
// that is ever unwritten, so this bounds how far the progress runs ahead of
// the disk and how long a stop waits for the disk.
constexpr double kWindowSeconds = 0.25;

constexpr std::uint64_t kSmallestWindow = std::uint64_t{2} << 20;
constexpr std::uint64_t kLargestWindow = std::uint64_t{64} << 20;

// A first guess that a slow disk corrects after one window and a fast one
// soon outgrows.
constexpr std::uint64_t kFirstWindow = std::uint64_t{4} << 20;

// A wait shorter than this found the window already written: the call's
// own cost, not the disk's.
constexpr std::chrono::microseconds kNoticeableWait{500};

// Windows start on page boundaries, so that dropping one from the cache
// never drops a page the next still needs.
constexpr std::uint64_t kPage = 4096;

}  // namespace

WriteBehind::WriteBehind(int fd) : m_fd(fd), m_windowSize(kFirstWindow), m_lastSettled(Clock::now()) {}

bool WriteBehind::Wrote(std::size_t size) {
    m_written += size;
    if (m_error != 0) return false;
    if (m_written - m_windowStart < m_windowSize) return true;
    const std::uint64_t end = m_written / kPage * kPage;
    if (end <= m_windowStart) return true;
    const Range filled{m_windowStart, end - m_windowStart};
    StartWriteback(filled);
    if (m_inFlight.size > 0) {
        const bool waited = WaitUntilWritten(m_inFlight);
        SizeNextWindow(m_inFlight.size, waited);
    }
    m_inFlight = filled;
    m_windowStart = end;
    return m_error == 0;
}

void WriteBehind::Keep(int result) {
    if (result != 0 && m_error == 0) m_error = errno;
}

void WriteBehind::StartWriteback(const Range& window) {
    Keep(::sync_file_range(m_fd, static_cast<off_t>(window.start), static_cast<off_t>(window.size),
                           SYNC_FILE_RANGE_WRITE));
}

// The pattern the kernel's developers give for streaming writes: wait for
// any writeback already under way, write what is still dirty, wait again.
// True when the disk had not finished the window yet.
bool WriteBehind::WaitUntilWritten(const Range& window) {
    const Clock::time_point before = Clock::now();
    const auto start = static_cast<off_t>(window.start);
    const auto size = static_cast<off_t>(window.size);
    Keep(::sync_file_range(m_fd, start, size,
                           SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER));
    const bool waited = Clock::now() - before >= kNoticeableWait;
    // Pages whose write failed would be dropped too, and with them the
    // last copy of what the file should hold: only a written window goes.
    if (m_error == 0) ::posix_fadvise(m_fd, start, size, POSIX_FADV_DONTNEED);
    return waited;
}

// Once the disk is behind, the writer waits for each window and the time
// between two windows reaching the disk is the disk's own: the next window
// holds what the disk takes in kWindowSeconds. While the disk keeps up, the
// writer waits for nothing and that time is the writer's (or a pause of
// its): the window only doubles, so that one pause cannot let many seconds
// of the disk's work pile up.
void WriteBehind::SizeNextWindow(std::uint64_t settledBytes, bool waited) {
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - m_lastSettled).count();
    m_lastSettled = now;
    if (!waited || seconds <= 0.0) {
        m_windowSize = std::min(m_windowSize * 2, kLargestWindow);
        return;
    }
    const double rate = static_cast<double>(settledBytes) / seconds;
    const auto wanted = static_cast<std::uint64_t>(rate * kWindowSeconds);
    m_windowSize = std::clamp(wanted, kSmallestWindow, std::min(m_windowSize * 2, kLargestWindow));
}
