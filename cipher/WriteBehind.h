#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// Keeps what a file's writer has put in the page cache, but the disk has not
// yet taken, to a fraction of a second of the disk's work. Without it a
// slow disk (a USB stick, a network share) takes a whole file into the cache
// in a moment and then spends the rest of the job in one flush at the end,
// which nothing can interrupt and no progress can follow.
//
// The file is written in windows. Once a window is full its writeback is
// started, and the writer waits until the window before it has reached the
// disk: so the disk always has one window to work on while the next one is
// filled, and no more than two windows are ever unwritten. The windows are
// sized from the rate the disk shows as the job goes, to about a quarter of
// a second of its work each, between a few MiB and a few tens of MiB: a fast
// disk gets large windows and loses nothing to the waits, a slow one stays
// close behind the writer. Windows that reached the disk are dropped from
// the cache, so a large job does not push out what others cached.
//
// A wait reports a write error of the file that the disk met since the last
// wait, and marks it as seen: the flush at the end (fsync) would then report
// only later ones, and the pages that failed are dropped from the cache with
// the rest of the window. So the first error of every call is kept here, and
// the writer must treat it as the failure of the file.
class WriteBehind {
public:
    explicit WriteBehind(int fd);

    // Another size bytes were appended to the file: starts and waits for
    // writeback as the windows fill. May block for up to about one window of
    // disk time. False once any writeback call failed; Error() says how.
    bool Wrote(std::size_t size);

    // The errno of the first writeback call that failed; 0 while none has.
    int Error() const { return m_error; }

private:
    using Clock = std::chrono::steady_clock;

    struct Range {
        std::uint64_t start = 0;
        std::uint64_t size = 0;
    };

    void StartWriteback(const Range& window);
    bool WaitUntilWritten(const Range& window);
    void Keep(int result);
    void SizeNextWindow(std::uint64_t settledBytes, bool waited);

    int m_fd;
    std::uint64_t m_written = 0;
    std::uint64_t m_windowStart = 0;
    std::uint64_t m_windowSize;
    Range m_inFlight;
    Clock::time_point m_lastSettled;
    int m_error = 0;
};
