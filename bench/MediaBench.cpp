// The job on the media people keep their files on, against cp of the same
// file there: a Windows share reached through the file manager's FUSE
// bridge (Samba on the loopback, GVfs), FAT32, exFAT and NTFS sticks through
// FUSE (images on the machine's disk), and the kernel's vfat where it loads.
// The source and the output lie on the medium, as when a user enciphers a
// file where it is. Each round starts with every cache dropped, so that no
// round reads what the one before left in memory; cp + sync waits, as the
// job does, until the medium holds the copy.
//
//   media_bench [MiB [rounds]]  as root; a file of 256 MiB and 3 rounds
//                               unless told, and room in /tmp for the
//                               source and three files a round (the
//                               sticks' images are sparse)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/Median.h"
#include "bench/SilentObserver.h"
#include "cipher/FileJob.h"
#include "tests/support/MountedMedium.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kMiB = 1 << 20;
constexpr const char* kKey = "Kľúč k súboru";

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

void DropCaches() {
    ::sync();
    std::ofstream("/proc/sys/vm/drop_caches") << "3\n";
}

std::optional<double> Timed(const std::function<bool()>& work) {
    DropCaches();
    const auto start = Clock::now();
    if (!work()) return std::nullopt;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Round {
    double cp = 0, cpSync = 0, job = 0;
};

// In the medium's folder, which holds source.bin. Each round starts with
// another of the three: on a FAT stick through FUSE, where a file lands
// decides much of its speed, and each new file lands further on.
std::optional<Round> TimeRound(int round) {
    Round times;
    const std::function<bool()> steps[] = {
        [&] {
            const auto cp = Timed([] { return Shell("cp source.bin copy.bin"); });
            times.cp = cp.value_or(0);
            return cp.has_value() && fs::remove("copy.bin");
        },
        [&] {
            const auto cpSync = Timed([] { return Shell("cp source.bin copy.bin && sync copy.bin"); });
            times.cpSync = cpSync.value_or(0);
            return cpSync.has_value() && fs::remove("copy.bin");
        },
        [&] {
            const auto job = Timed([] {
                SilentObserver observer;
                return RunEncryptJob(kKey, "source.bin", "source.bin", observer) == JR_DONE;
            });
            times.job = job.value_or(0);
            return job.has_value() && fs::remove("koD_source.bin");
        },
    };
    for (int step = 0; step < 3; ++step) {
        if (!steps[(round + step) % 3]()) return std::nullopt;
    }
    return times;
}

bool Report(Medium medium, std::uint64_t size, int rounds) {
    std::printf("  %-22s", NameOf(medium));
    std::string whyNot;
    // Room for every file the rounds make, so that the stick never has to
    // look for space behind the last file it wrote.
    const auto mounted = MountMedium(medium, (2 + 3 * static_cast<std::uint64_t>(rounds)) * size + 256 * kMiB, whyNot);
    if (!mounted) {
        std::printf("not measured: %s\n", whyNot.c_str());
        return true;
    }
    const fs::path back = fs::current_path();
    fs::current_path(mounted->Folder());
    std::vector<double> cp, cpSync, job;
    bool measured = WriteRandomFile("source.bin", size);
    for (int round = 0; measured && round < rounds; ++round) {
        const auto times = TimeRound(round);
        measured = times.has_value();
        if (!measured) break;
        cp.push_back(times->cp);
        cpSync.push_back(times->cpSync);
        job.push_back(times->job);
    }
    fs::remove("source.bin");
    fs::current_path(back);
    if (!measured) {
        std::printf("a step failed\n");
        return false;
    }
    const auto rate = [size](double seconds) { return static_cast<double>(size / kMiB) / seconds; };
    std::printf(
        "cp %6.2f s (%4.0f MiB/s)   cp + sync %6.2f s   job %6.2f s (%4.0f MiB/s)   job / cp %4.2f   "
        "job / (cp + sync) %4.2f\n",
        Median(cp), rate(Median(cp)), Median(cpSync), Median(job), rate(Median(job)), Median(job) / Median(cp),
        Median(job) / Median(cpSync));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t size = (argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256) * kMiB;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    if (size == 0 || rounds < 1) {
        std::fprintf(stderr, "usage: media_bench [MiB [rounds]]\n");
        return 2;
    }
    if (::geteuid() != 0) {
        std::fprintf(stderr, "media_bench needs root: it mounts the media and drops the caches\n");
        return 1;
    }
    std::printf(
        "A %llu MiB file enciphered where it lies, against cp beside it; median of %d rounds, caches "
        "dropped before each\n",
        static_cast<unsigned long long>(size / kMiB), rounds);
    bool fine = true;
    for (const Medium medium :
         {Medium::GvfsSmbShare, Medium::FuseFat32, Medium::KernelVfat, Medium::FuseExfat, Medium::FuseNtfs}) {
        fine = Report(medium, size, rounds) && fine;
        std::fflush(stdout);  // a run takes minutes: each medium's line as soon as it is known
    }
    return fine ? 0 : 1;
}
