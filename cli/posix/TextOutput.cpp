/*
 * Writes text to standard output or standard error and tells whether a stream is a terminal and
 * how wide it is; each stream call maps to its descriptor and shares one write loop.
 */
#include "cli/TextOutput.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "cli/posix/DescriptorText.h"

namespace {

constexpr std::size_t kDefaultWidth = 80;

int DescriptorOf(TextStream stream) {
    return stream == TextStream::Output ? STDOUT_FILENO : STDERR_FILENO;
}

}  // namespace

// Loops over partial writes and retries after EINTR; any other error returns false, possibly after
// part of the text has gone out.
bool WriteText(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteLine(int fd, std::string_view text) {
    std::string line(text);
    line += '\n';
    return WriteText(fd, line);
}

bool WriteText(TextStream stream, std::string_view text) {
    return WriteText(DescriptorOf(stream), text);
}

bool WriteLine(TextStream stream, std::string_view text) {
    return WriteLine(DescriptorOf(stream), text);
}

bool IsTerminal(TextStream stream) {
    return ::isatty(DescriptorOf(stream)) == 1;
}

std::size_t TerminalColumns(TextStream stream) {
    winsize size{};
    // Falls back to 80 columns when the query fails, as it does for a pipe or file, or when it
    // reports a width of zero.
    if (::ioctl(DescriptorOf(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kDefaultWidth;
}
