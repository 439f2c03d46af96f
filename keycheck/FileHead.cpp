#include "keycheck/FileHead.h"

#include <algorithm>

#include "cipher/FileIo.h"

std::optional<std::vector<std::uint8_t>> ReadFileHead(int fd, std::size_t size) {
    std::vector<std::uint8_t> head(size);
    const std::ptrdiff_t filled = ReadFromStart(fd, head.data(), head.size());
    if (filled < 0) return std::nullopt;
    head.resize(static_cast<std::size_t>(filled));
    return head;
}

std::optional<std::vector<std::uint8_t>> ReadFileHead(const SourceFile& source, std::size_t size) {
    const off_t openedSize = source.Status().st_size;
    // Files the kernel makes up as they are read say they hold nothing.
    if (openedSize > 0) size = std::min(size, static_cast<std::size_t>(openedSize));
    return ReadFileHead(source.Get(), size);
}
