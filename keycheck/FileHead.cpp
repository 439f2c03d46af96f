#include "keycheck/FileHead.h"

#include <algorithm>

std::optional<std::vector<std::uint8_t>> ReadFileHead(const SourceFile& source, std::size_t size) {
    const std::uint64_t openedSize = source.OpenedSize();
    // Files the kernel makes up as they are read say they hold nothing.
    if (openedSize > 0) size = static_cast<std::size_t>(std::min<std::uint64_t>(size, openedSize));
    std::vector<std::uint8_t> head(size);
    const std::ptrdiff_t filled = source.ReadFromStart(head.data(), head.size());
    if (filled < 0) return std::nullopt;
    head.resize(static_cast<std::size_t>(filled));
    return head;
}
