/*
 * Makes a unique folder under /dev/shm the current folder, and on destruction returns to the
 * previous one and removes it; WriteRandomFile fills files there.
 */
#include "bench/BenchFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <vector>

BenchFolder::BenchFolder() {
    std::error_code error;
    m_previousFolder = std::filesystem::current_path(error).string();
    std::string pattern = "/dev/shm/zenfil-bench-XXXXXX";
    // On failure m_path stays empty, so IsReady is false and the destructor removes nothing.
    if (::mkdtemp(pattern.data()) == nullptr) return;
    m_path = pattern;
    std::filesystem::current_path(m_path, error);
}

BenchFolder::~BenchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(m_previousFolder, ignored);
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

bool WriteRandomFile(const std::string& name, std::uint64_t size) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A fixed seed gives the same bytes for the same size on every run.
    std::mt19937_64 random(42);
    std::vector<std::uint64_t> block(1 << 17);  // 1 MiB
    bool written = true;
    for (std::uint64_t done = 0; written && done < size;) {
        for (auto& word : block) word = random();
        // The last block is cut to what remains: 1.5 MiB is written as 1 MiB, then 0.5 MiB.
        const std::uint64_t bytes = std::min<std::uint64_t>(block.size() * sizeof(block[0]), size - done);
        // A short write counts as failure and ends the loop; there is no retry.
        written = ::write(fd, block.data(), bytes) == static_cast<ssize_t>(bytes);
        done += bytes;
    }
    return ::close(fd) == 0 && written;
}
