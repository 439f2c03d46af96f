// What the file job costs on Windows against a plain copy of the same file
// in the same process (read, write, flush, rename, as the job does), and the
// transform's speed on each path the processor has.
//
//   cipher_bench [MiB]     a file of that size (256 by default) in %TEMP%

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/Median.h"
#include "bench/TransformSpeed.h"
#include "cipher/FileJob.h"
#include "cipher/windows/WideText.h"
#include "cipher/windows/WinHandle.h"

namespace {

using Clock = std::chrono::steady_clock;
// Each measurement is taken this many times and the median is kept, so one slow round from disk
// caching or another process does not decide the result.
constexpr int kRounds = 3;
// One mebibyte is the size of each write of the sample and of each read and write of the plain
// copy.
constexpr std::size_t kBlock = std::size_t{1} << 20;
constexpr const char* kKey = "Kľúč k súboru";

// The job reports its start and progress to an observer. This one does nothing, so the timing
// holds only the job's own work.
class NoObserver : public IJobObserver {
public:
    void OnJobStarted() override {}
    void OnJobProgress(int) override {}
    void OnJobProgressRun(int, std::uint64_t) override {}
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void WriteSample(const std::filesystem::path& path, std::uint64_t size) {
    WinHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::vector<std::uint8_t> block(kBlock);
    // A fixed seed writes the same bytes on every run, and the cast keeps the low eight bits of
    // each 32-bit draw.
    std::mt19937 random(7);
    for (std::uint8_t& byte : block) byte = static_cast<std::uint8_t>(random());
    // Only whole blocks are written, so a size that is not a multiple of kBlock is rounded up;
    // main passes a whole number of mebibytes, so its sizes need no rounding.
    for (std::uint64_t done = 0; done < size; done += kBlock) {
        DWORD moved = 0;
        ::WriteFile(file.Get(), block.data(), static_cast<DWORD>(kBlock), &moved, nullptr);
    }
}

// The least a program that writes a whole new file safely does.
bool PlainCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The temporary file sits in the target's folder so that the rename stays on one volume, and
    // MOVEFILE_REPLACE_EXISTING lets each round replace the previous round's copy.
    const std::filesystem::path temporary = to.parent_path() / L".copy-tmp";
    WinHandle in(::CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    WinHandle out(
        ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.IsOpen() || !out.IsOpen()) return false;
    std::vector<std::uint8_t> block(kBlock);
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(in.Get(), block.data(), static_cast<DWORD>(kBlock), &read, nullptr)) return false;
        if (read == 0) break;
        DWORD written = 0;
        if (!::WriteFile(out.Get(), block.data(), read, &written, nullptr) || written != read) return false;
    }
    // The data reaches the disk before the rename, and the handle, opened without sharing, is
    // closed first so that the move can take the file.
    if (!::FlushFileBuffers(out.Get())) return false;
    out.Close();
    return ::MoveFileExW(temporary.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    // A value strtoull cannot read gives 0. The default of 256 becomes 268435456 bytes after the
    // shift below.
    const std::uint64_t mebibytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"zenfil-bench";
    std::filesystem::create_directories(folder);
    ::SetCurrentDirectoryW(folder.c_str());
    const std::filesystem::path source = folder / L"sample.bin";
    WriteSample(source, mebibytes << 20);

    std::vector<double> copies;
    std::vector<double> jobs;
    NoObserver observer;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        // The comma operator prints the message and then returns 1.
        if (!PlainCopy(source, folder / L"copy.bin")) return std::puts("the plain copy failed"), 1;
        copies.push_back(SecondsSince(start));
        start = Clock::now();
        if (RunEncryptJob(kKey, Utf8FromWide(source.wstring()), "sample.bin", observer).result != JR_DONE) {
            return std::puts("the job failed"), 1;
        }
        jobs.push_back(SecondsSince(start));
    }
    const double copy = Median(copies);
    const double job = Median(jobs);
    std::printf("file of %llu MiB, median of %d rounds: plain copy %.3f s, job %.3f s, job / copy %.2f\n",
                static_cast<unsigned long long>(mebibytes), kRounds, copy, job, job / copy);
    // The error_code keeps a failed removal from throwing after the results are printed.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    ReportTransformSpeeds();
    return 0;
}
