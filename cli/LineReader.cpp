/*
 * Reads one line from a descriptor a chunk at a time, polling it alongside the stop descriptor so
 * that a stop ends the wait. It stops at the first newline, at the end of the input, or once the
 * text reaches the length cap, then drops a "\n" or "\r\n" end.
 */
#include "cli/LineReader.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::size_t kLongestLine = 4096;

// True when fd has something to read (or has ended); false on a stop or an
// error, with the status set.
bool WaitForInput(int fd, int stopFd, LineStatus& status) {
    for (;;) {
        pollfd watched[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        // A timeout of -1 waits without limit; with no stop descriptor only fd is watched.
        const int ready = ::poll(watched, stopFd >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            status = LineStatus::Failed;
            return false;
        }
        // The stop is checked before the input, so it wins when both are ready.
        if (stopFd >= 0 && watched[1].revents != 0) {
            status = LineStatus::Stopped;
            return false;
        }
        // revents also carries POLLHUP or POLLERR, so ended or broken input returns true and the
        // read reports it.
        if (watched[0].revents != 0) return true;
    }
}

void DropLineEnd(std::string& text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
}

}  // namespace

LineRead ReadFirstLine(int fd, int stopFd) {
    LineRead line;
    char chunk[256];
    // Checked before each read, so the text may pass the cap by up to one chunk: 4000 bytes plus a
    // full 256-byte chunk gives 4256. Reaching the cap without a newline still counts as Read.
    while (line.text.size() < kLongestLine) {
        if (!WaitForInput(fd, stopFd, line.status)) return line;
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            line.status = LineStatus::Failed;
            return line;
        }
        if (got == 0) {
            line.status = line.text.empty() ? LineStatus::Ended : LineStatus::Read;
            return line;
        }
        const std::string_view read(chunk, static_cast<std::size_t>(got));
        const std::size_t end = read.find('\n');
        // Bytes after the newline in this chunk are not kept.
        line.text.append(read.substr(0, end == std::string_view::npos ? read.size() : end + 1));
        if (end != std::string_view::npos) break;
    }
    DropLineEnd(line.text);
    line.status = LineStatus::Read;
    return line;
}
