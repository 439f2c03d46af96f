#include "keycheck/FileHead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cipher/FileDescriptor.h"

std::optional<std::vector<std::uint8_t>> ReadFileHead(const char* path) {
    // O_NONBLOCK: a FIFO under the name must not hang the check; the job
    // refuses it as no regular file.
    FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen()) return std::nullopt;
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::vector<std::uint8_t> head(KeyCheckHeadSize);
    std::size_t filled = 0;
    while (filled < head.size()) {
        const ssize_t got = ::read(file.Get(), head.data() + filled, head.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    head.resize(filled);
    return head;
}
