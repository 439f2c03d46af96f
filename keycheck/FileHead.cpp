#include "keycheck/FileHead.h"

#include "cipher/FileIo.h"

std::optional<std::vector<std::uint8_t>> ReadFileHead(int fd, std::size_t size) {
    std::vector<std::uint8_t> head(size);
    const std::ptrdiff_t filled = ReadFromStart(fd, head.data(), head.size());
    if (filled < 0) return std::nullopt;
    head.resize(static_cast<std::size_t>(filled));
    return head;
}
