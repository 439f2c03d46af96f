// Measures what the file job costs against a plain copy, the speed of each
// transform path, and the job's peak memory for a small and a large file.
//
//   cipher_bench            all measurements (needs about 2 GiB in /dev/shm)
//   cipher_bench --peak-job <file>
//                           runs one job and prints its peak memory in KiB

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/PeakMemory.h"
#include "bench/TransformSpeed.h"
#include "cipher/ByteCipher.h"
#include "cipher/FileDescriptor.h"
#include "cipher/FileIo.h"
#include "cipher/FileJob.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint64_t kLargeFile = 1024 * kMiB;
constexpr int kRounds = 3;
constexpr const char* kKey = "Kľúč k súboru";

// Moves its bar once per run, as the main window does.
class RunCounter : public IJobObserver {
public:
    std::uint64_t runs = 0;
    int lastPosition = -1;
    void OnJobStarted() override {}
    void OnJobProgress(int position) override { lastPosition = position; }
    void OnJobProgressRun(int position, std::uint64_t) override {
        lastPosition = position;
        ++runs;
    }
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What "dd bs=1M" does: 1 MiB reads and writes, nothing else.
bool PlainCopy(const std::string& from, const std::string& to) {
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    FileDescriptor target(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!source.IsOpen() || !target.IsOpen()) return false;
    const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(kMiB);
    for (;;) {
        const ssize_t got = ::read(source.Get(), block.get(), kMiB);
        if (got < 0) return false;
        if (got == 0) return target.Close();
        if (!WriteAll(target.Get(), block.get(), static_cast<std::size_t>(got))) return false;
    }
}

struct Timing {
    double best = 1e300;
    bool failed = false;
    void Add(double seconds, bool ok) {
        best = std::min(best, seconds);
        failed = failed || !ok;
    }
};

// Copy and job alternate, so that a busy neighbour on the machine slows both
// alike; the best of each is compared.
bool ReportCopyAgainstJob() {
    std::printf("\nCopy against job, %llu MiB file in /dev/shm, best of %d rounds\n",
                static_cast<unsigned long long>(kLargeFile / kMiB), kRounds);
    if (!WriteRandomFile("large.bin", kLargeFile)) return false;
    Timing copy, job;
    RunCounter observer;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        const bool copied = PlainCopy("large.bin", "copy.bin");
        copy.Add(SecondsSince(start), copied);
        ::unlink("copy.bin");

        start = Clock::now();
        const bool done = RunEncryptJob(kKey, "large.bin", "large.bin", observer) == JR_DONE;
        job.Add(SecondsSince(start), done);
        ::unlink("koD_large.bin");
    }
    if (copy.failed || job.failed) return false;
    const double gb = kLargeFile / 1e9;
    std::printf("  plain copy (1 MiB blocks) %7.3f s  %5.2f GB/s\n", copy.best, gb / copy.best);
    std::printf("  encrypt job               %7.3f s  %5.2f GB/s  (%llu progress runs, last position %d)\n",
                job.best, gb / job.best, static_cast<unsigned long long>(observer.runs / kRounds),
                observer.lastPosition);
    std::printf("  ratio job / copy          %7.3f  (target <= 1.15)\n", job.best / copy.best);
    return true;
}

bool ReportPeakMemory() {
    std::printf("\nPeak resident memory of one job, each in a fresh process\n");
    if (!WriteRandomFile("small.bin", kMiB)) return false;
    const std::optional<long> small = PeakOfJobInFreshProcess("small.bin");
    const std::optional<long> large = PeakOfJobInFreshProcess("large.bin");
    if (!small || !large) return false;
    std::printf("  1 MiB file   %6ld KiB\n", *small);
    std::printf("  1 GiB file   %6ld KiB\n", *large);
    std::printf("  difference   %6ld KiB  (target: within 4096 KiB)\n", *large - *small);
    return true;
}

int PeakJob(const std::string& fileName) {
    RunCounter observer;
    if (RunEncryptJob(kKey, fileName, fileName, observer) != JR_DONE) return 1;
    ::unlink(("koD_" + fileName).c_str());
    const std::optional<long> peak = PeakResidentKiB();
    if (!peak) return 1;
    std::printf("%ld\n", *peak);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak-job") == 0) return PeakJob(argv[2]);

    ReportTransformSpeeds();
    BenchFolder folder;
    if (!folder.IsReady()) {
        std::fprintf(stderr, "cannot make a folder in /dev/shm\n");
        return 1;
    }
    if (!ReportCopyAgainstJob() || !ReportPeakMemory()) {
        std::fprintf(stderr, "a step failed (is there room in /dev/shm?)\n");
        return 1;
    }
    return 0;
}
