#include "cli/posix/LineReader.h"

#include <string.h>

#include <cerrno>
#include <string>
#include <string_view>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::size_t kLongestLine = 4096;

// True when fd has something to read (or has ended); false on a stop or an
// error, with the status set.
bool WaitForInput(int fd, int stopFd, LineStatus& status) {
    for (;;) {
        pollfd watched[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        const int ready = ::poll(watched, stopFd >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            status = LineStatus::Failed;
            return false;
        }
        if (stopFd >= 0 && watched[1].revents != 0) {
            status = LineStatus::Stopped;
            return false;
        }
        if (watched[0].revents != 0) return true;
    }
}

void DropLineEnd(std::string& text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
}

// The part of the input just read; wiped when it ends.
struct Chunk {
    char bytes[256];
    ~Chunk() { ::explicit_bzero(bytes, sizeof bytes); }
};

}  // namespace

LineRead ReadFirstLine(int fd, int stopFd) {
    Chunk chunk;
    // Room for the longest line at once: a buffer that grew would free a
    // part of the key unwiped.
    LineRead line{LineStatus::Failed, SecretText(kLongestLine + sizeof chunk.bytes)};
    std::string& text = line.text.Text();
    while (text.size() < kLongestLine) {
        if (!WaitForInput(fd, stopFd, line.status)) return line;
        const ssize_t got = ::read(fd, chunk.bytes, sizeof chunk.bytes);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            line.status = LineStatus::Failed;
            return line;
        }
        if (got == 0) {
            line.status = text.empty() ? LineStatus::Ended : LineStatus::Read;
            return line;
        }
        const std::string_view read(chunk.bytes, static_cast<std::size_t>(got));
        const std::size_t end = read.find('\n');
        text.append(read.substr(0, end == std::string_view::npos ? read.size() : end + 1));
        if (end != std::string_view::npos) break;
    }
    DropLineEnd(text);
    line.status = LineStatus::Read;
    return line;
}
