/*
 * Reads a whole regular file into a string in 64 KiB chunks, or gives nothing when it cannot be
 * opened, is not a regular file, or a read fails. O_NONBLOCK keeps the open from waiting on a
 * FIFO, which fstat then rejects.
 */
#include "keycheck/DatabaseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cipher/FileDescriptor.h"

std::optional<std::string> ReadDatabaseFile(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen()) return std::nullopt;
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string text;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got == 0) return text;
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}
