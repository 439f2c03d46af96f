#pragma once

#include <cstdint>
#include <string>

// A private folder in memory (/dev/shm) for the benchmark's large files,
// made the current folder and removed with its files at the end, so no
// gigabyte is left behind even when a step fails.
class BenchFolder {
public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    bool IsReady() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previousFolder;
};

// Fills a file with pseudo-random bytes; false when it cannot be written.
bool WriteRandomFile(const std::string& name, std::uint64_t size);
