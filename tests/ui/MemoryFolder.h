#pragma once

#include <sys/types.h>

#include <filesystem>
#include <set>
#include <string>

// A private folder in memory (/dev/shm) for large files, removed with all it
// holds on every path.
class MemoryFolder {
public:
    MemoryFolder();
    ~MemoryFolder();
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::set<std::string> Names() const;

private:
    std::filesystem::path m_path;
};

// A file of this size that reads as zeros and costs no memory to make.
bool MakeSparseFile(const std::filesystem::path& path, off_t size);

// Large enough that a job on it is still working when a test's request
// arrives.
inline constexpr off_t kLargeJobFile = off_t{2} << 30;
