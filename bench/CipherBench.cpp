// Measures what the file job costs against a plain copy, the speed of each
// transform path, and the job's peak memory for a small and a large file.
//
//   cipher_bench            all measurements (needs about 2 GiB in /dev/shm)
//   cipher_bench --peak-job <file>
//                           runs one job and prints its peak memory in KiB
//   cipher_bench --timed-job <file>
//                           runs one job and prints its seconds (the path
//                           as ZENFIL_TRANSFORM forces it)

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
#include "bench/FreshProcess.h"
#include "bench/Median.h"
#include "bench/PeakMemory.h"
#include "bench/PlainCopy.h"
#include "bench/TransformSpeed.h"
#include "cipher/BlockTransform.h"
#include "cipher/ByteCipher.h"
#include "cipher/FileDescriptor.h"
#include "cipher/FileIo.h"
#include "cipher/FileJob.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint64_t kLargeFile = 1024 * kMiB;
constexpr int kRounds = 5;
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

struct ForcedPath {
    TransformPath path;
    const char* variable;  // the value of ZENFIL_TRANSFORM that forces it
};

constexpr ForcedPath kForcedPaths[] = {
    {TransformPath::Avx512Vbmi, "avx512"},
    {TransformPath::Avx2, "avx2"},
    {TransformPath::Scalar, "scalar"},
};

constexpr double kTargetVector = 0.85;
constexpr double kTargetScalar = 1.15;

// One job in a fresh process with the path forced, timed inside the child so
// that starting the process costs nothing.
std::optional<double> TimedJobWithPath(const ForcedPath& forced) {
    return NumberFromFreshProcess("--timed-job large.bin", std::string("ZENFIL_TRANSFORM=") + forced.variable);
}

// Copy and jobs alternate, so that a busy neighbour on the machine slows
// them alike; the median of each is compared.
bool ReportCopyAgainstJob() {
    std::printf("\nCopy against job, %llu MiB file in /dev/shm, median of %d alternating rounds\n",
                static_cast<unsigned long long>(kLargeFile / kMiB), kRounds);
    if (!WriteRandomFile("large.bin", kLargeFile)) return false;
    std::vector<double> copy;
    std::vector<std::vector<double>> jobs(std::size(kForcedPaths));
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        if (!PlainCopy("large.bin", "copy.bin")) return false;
        copy.push_back(SecondsSince(start));
        ::unlink("copy.bin");
        for (std::size_t p = 0; p < std::size(kForcedPaths); ++p) {
            if (!IsTransformPathSupported(kForcedPaths[p].path)) continue;
            const std::optional<double> seconds = TimedJobWithPath(kForcedPaths[p]);
            if (!seconds) return false;
            jobs[p].push_back(*seconds);
        }
    }
    const double gb = kLargeFile / 1e9;
    const double copySeconds = Median(copy);
    std::printf("  plain copy (1 MiB blocks, one thread)  %7.3f s  %5.2f GB/s\n", copySeconds, gb / copySeconds);
    for (std::size_t p = 0; p < std::size(kForcedPaths); ++p) {
        const ForcedPath& forced = kForcedPaths[p];
        if (jobs[p].empty()) {
            std::printf("  encrypt job, %-13s not on this processor\n", TransformPathName(forced.path));
            continue;
        }
        const double seconds = Median(jobs[p]);
        const double target = forced.path == TransformPath::Scalar ? kTargetScalar : kTargetVector;
        std::printf("  encrypt job, %-13s %7.3f s  %5.2f GB/s  job / copy %5.3f  (target <= %.2f)\n",
                    TransformPathName(forced.path), seconds, gb / seconds, seconds / copySeconds, target);
    }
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

int TimedJob(const std::string& fileName) {
    RunCounter observer;
    const auto start = Clock::now();
    const bool done = RunEncryptJob(kKey, fileName, fileName, observer) == JR_DONE;
    const double seconds = SecondsSince(start);
    ::unlink(("koD_" + fileName).c_str());
    if (!done) return 1;
    std::printf("%.6f\n", seconds);
    return 0;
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
    if (argc == 3 && std::strcmp(argv[1], "--timed-job") == 0) return TimedJob(argv[2]);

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
