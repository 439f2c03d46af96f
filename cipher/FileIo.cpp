/*
 * These functions wrap read, write and pread so that each call moves a whole buffer or says why it
 * could not. An interrupted call (EINTR) is retried, and a partial transfer goes on from where it
 * stopped. An end of file is told apart from a system error.
 */
#include "cipher/FileIo.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

bool ReadExactly(int fd, std::uint8_t* data, std::size_t size, std::size_t largestRead) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, std::min(size, largestRead));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) {
            errno = 0;  // the end came early: no system error to tell
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return false;
        if (put == 0) {
            errno = EIO;  // nothing moved and nothing said why
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

std::ptrdiff_t ReadFromStart(int fd, std::uint8_t* data, std::size_t size) {
    return ReadAt(fd, 0, data, size);
}

std::ptrdiff_t ReadAt(int fd, std::uint64_t offset, std::uint8_t* data, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        // The offset advances with what has been filled, so a partial pread continues right after
        // it, and the descriptor's own offset is never moved.
        const ssize_t got = ::pread(fd, data + filled, size - filled, static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        // An end of file ends the loop without an error. The short count goes back to the caller
        // to judge, unlike in ReadExactly, where it is a failure.
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<std::ptrdiff_t>(filled);
}
