/*
 * Makes a private folder under /dev/shm whose path stays empty if mkdtemp fails, and removes it
 * with everything inside on destruction. A helper sizes new files by truncation alone.
 */
#include "MemoryFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

MemoryFolder::MemoryFolder() {
    std::string pattern = "/dev/shm/zenfil-test-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
}

MemoryFolder::~MemoryFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::set<std::string> MemoryFolder::Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool MakeSparseFile(const std::filesystem::path& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool sized = ::ftruncate(fd, size) == 0;
    // The descriptor is closed even when sizing failed, and either failure yields false.
    return ::close(fd) == 0 && sized;
}
