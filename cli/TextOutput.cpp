/*
 * Writes text to a descriptor in full, looping over short writes and retrying a write that a
 * signal interrupted.
 */
#include "cli/TextOutput.h"

#include <cerrno>
#include <string>

#include <unistd.h>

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
    // Joined first, so the text and its line end go out together.
    std::string line(text);
    line += '\n';
    return WriteText(fd, line);
}
