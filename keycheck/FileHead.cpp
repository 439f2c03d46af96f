#include "keycheck/FileHead.h"

#include <unistd.h>

#include <cerrno>

std::optional<std::vector<std::uint8_t>> ReadFileHead(int fd) {
    std::vector<std::uint8_t> head(KeyCheckHeadSize);
    std::size_t filled = 0;
    while (filled < head.size()) {
        const ssize_t got = ::pread(fd, head.data() + filled, head.size() - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    head.resize(filled);
    return head;
}
