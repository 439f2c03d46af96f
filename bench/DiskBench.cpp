// The job on real disks rather than in memory.
//
// A local disk: a 1 GiB file enciphered on the machine's own file system
// against cp (which leaves its data in the cache) and cp followed by sync of
// the copy (which, like the job, waits until the disk holds it), with the
// source in the page cache (warm) and, as root, with every cache dropped
// first (cold).
//
// A slow disk (root only): a loop device throttled to 16 MiB/s, a 256 MiB
// file: how far the progress runs ahead of what the disk holds, when it
// first shows half, the longest time it stands still, and how long a stop
// takes to end the job eight seconds in and in the flush at the end.
//
//   disk_bench              needs about 2.5 GiB free in /var/tmp

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/Median.h"
#include "bench/SilentObserver.h"
#include "cipher/FileJob.h"
#include "tests/support/StoppedJob.h"
#include "tests/support/ThrottledDisk.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint64_t kLocalFile = 1024 * kMiB;
constexpr std::uint64_t kSlowFile = 256 * kMiB;
constexpr std::uint64_t kSlowRate = 16 * kMiB;
constexpr int kRounds = 3;
constexpr const char* kKey = "Kľúč k súboru";

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// A folder on the machine's own disk, removed with its files at the end.
class LocalFolder {
public:
    LocalFolder() {
        std::string pattern = "/var/tmp/zenfil-disk-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~LocalFolder() {
        std::error_code ignored;
        if (!m_path.empty()) fs::remove_all(m_path, ignored);
    }
    LocalFolder(const LocalFolder&) = delete;
    LocalFolder& operator=(const LocalFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Written back and, where allowed, dropped from the cache, so that no round
// pays for the one before.
bool Settle(bool dropCaches) {
    ::sync();
    if (!dropCaches) return true;
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3\n";
    drop.flush();
    return static_cast<bool>(drop);
}

struct LocalRound {
    double cp, cpSync, job;
};

std::optional<LocalRound> TimeLocalRound(const std::string& folder, bool cold) {
    const std::string source = folder + "/source.bin";
    const auto timed = [&](const std::function<bool()>& work) -> std::optional<double> {
        if (!Settle(cold)) return std::nullopt;
        if (!cold && !Shell("cat '" + source + "' > /dev/null")) return std::nullopt;
        const auto start = Clock::now();
        if (!work()) return std::nullopt;
        const double seconds = SecondsSince(start);
        fs::remove(folder + "/copy.bin");
        fs::remove(folder + "/koD_source.bin");
        return seconds;
    };
    const auto cp = timed([&] { return Shell("cp '" + source + "' '" + folder + "/copy.bin'"); });
    const auto cpSync =
        timed([&] { return Shell("cp '" + source + "' '" + folder + "/copy.bin' && sync '" + folder + "/copy.bin'"); });
    const auto job = timed([&] {
        SilentObserver observer;
        return RunEncryptJob(kKey, source, "source.bin", observer) == JR_DONE;
    });
    if (!cp || !cpSync || !job) return std::nullopt;
    return LocalRound{*cp, *cpSync, *job};
}

bool ReportLocalDisk() {
    std::printf("\nA %llu MiB file on the local disk (%s), median of %d rounds\n",
                static_cast<unsigned long long>(kLocalFile / kMiB), "/var/tmp", kRounds);
    LocalFolder folder;
    if (folder.Path().empty()) return false;
    fs::current_path(folder.Path());
    if (!WriteRandomFile("source.bin", kLocalFile)) return false;
    const bool root = ::geteuid() == 0;
    for (const bool cold : {false, true}) {
        if (cold && !root) {
            std::printf("  cold cache: needs root to drop the caches, not measured\n");
            continue;
        }
        std::vector<double> cp, cpSync, job;
        for (int round = 0; round < kRounds; ++round) {
            const auto times = TimeLocalRound(folder.Path(), cold);
            if (!times) return false;
            cp.push_back(times->cp);
            cpSync.push_back(times->cpSync);
            job.push_back(times->job);
        }
        const char* cache = cold ? "cold" : "warm";
        std::printf("  %s  cp %6.3f s   cp + sync %6.3f s   job %6.3f s   job / cp %5.2f   job / (cp + sync) %5.2f\n",
                    cache, Median(cp), Median(cpSync), Median(job), Median(job) / Median(cp),
                    Median(job) / Median(cpSync));
    }
    fs::current_path("/");
    return true;
}

// What the disk has written and what the job has reported, over time.
class Timeline : public IJobObserver {
public:
    explicit Timeline(const ThrottledDisk& disk) : m_disk(disk), m_start(Clock::now()) {
        m_sampler = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                Note(m_written, m_disk.BytesWritten());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }

    void OnJobStarted() override {}
    void OnJobProgress(int) override {}
    void OnJobProgressRun(int position, std::uint64_t count) override {
        m_reportedBytes += count;
        Note(m_reported, m_reportedBytes);
        if (m_positions.empty() || m_positions.back().second != position) {
            m_positions.emplace_back(Seconds(), position);
        }
    }

    void Finish() {
        m_sampler.request_stop();
        m_sampler.join();
        m_end = Seconds();
    }

    // For every report, how long until the disk held that many bytes.
    std::vector<double> Leads() const {
        std::vector<double> leads;
        for (const auto& [time, bytes] : m_reported) {
            const auto caughtUp = std::find_if(m_written.begin(), m_written.end(),
                                               [&](const auto& sample) { return sample.second >= bytes; });
            leads.push_back((caughtUp == m_written.end() ? m_end : caughtUp->first) - time);
        }
        return leads;
    }

    double FirstHalf() const {
        for (const auto& [time, position] : m_positions) {
            if (position >= 50) return time / m_end;
        }
        return 1.0;
    }

    double LongestStill() const {
        double longest = 0.0, last = 0.0;
        for (const auto& [time, position] : m_positions) {
            longest = std::max(longest, time - last);
            last = time;
        }
        return std::max(longest, m_end - last);
    }

    double End() const { return m_end; }

private:
    using Samples = std::vector<std::pair<double, std::uint64_t>>;

    double Seconds() const { return SecondsSince(m_start); }
    void Note(Samples& samples, std::uint64_t bytes) {
        const std::lock_guard lock(m_mutex);
        samples.emplace_back(Seconds(), bytes);
    }

    const ThrottledDisk& m_disk;
    Clock::time_point m_start;
    std::mutex m_mutex;
    Samples m_written, m_reported;
    std::uint64_t m_reportedBytes = 0;
    std::vector<std::pair<double, int>> m_positions;
    double m_end = 0.0;
    std::jthread m_sampler;
};

// The job on a thread of its own, asked to stop once when() holds.
StoppedJob StopWhen(const std::string& source, const std::function<bool(pid_t)>& when) {
    return RunAndStopWhen(
        [&source](std::stop_token stop) {
            SilentObserver observer;
            return RunEncryptJob(kKey, source, "source.bin", observer, std::move(stop));
        },
        when);
}

bool ReportSlowDisk() {
    std::printf("\nA %llu MiB file onto a disk that writes %llu MiB/s\n",
                static_cast<unsigned long long>(kSlowFile / kMiB), static_cast<unsigned long long>(kSlowRate / kMiB));
    std::string whyNot;
    const auto disk = ThrottledDisk::Make(2 * kSlowFile, kSlowRate, whyNot);
    if (!disk) {
        std::printf("  not measured: %s\n", whyNot.c_str());
        return true;
    }
    BenchFolder sourceFolder;
    if (!sourceFolder.IsReady() || !WriteRandomFile("source.bin", kSlowFile)) return false;
    const std::string source = sourceFolder.Path() + "/source.bin";
    fs::current_path(disk->Folder());

    Timeline timeline(*disk);
    const JobResult whole = RunEncryptJob(kKey, source, "source.bin", timeline);
    timeline.Finish();
    if (whole != JR_DONE) return false;
    fs::remove("koD_source.bin");
    disk->Settle();
    const std::vector<double> leads = timeline.Leads();
    std::printf(
        "  whole job %.2f s; the bar shows half at %.2f of it (target 0.3 to 0.7) and stands still"
        " at most %.2f s (target 2.5)\n",
        timeline.End(), timeline.FirstHalf(), timeline.LongestStill());
    std::printf("  the progress runs ahead of the disk by %.2f s at the median, %.2f s at most\n", Median(leads),
                *std::max_element(leads.begin(), leads.end()));

    const auto started = Clock::now();
    const StoppedJob midway = StopWhen(source, [&](pid_t) { return SecondsSince(started) >= 8.0; });
    disk->Settle();
    const StoppedJob flushing = StopWhen(source, [](pid_t thread) { return CurrentSystemCall(thread) == SYS_fsync; });
    const bool clean = !fs::exists("koD_source.bin");
    fs::current_path("/");
    if (midway.result != JR_STOPPED || flushing.result != JR_STOPPED || !clean) return false;
    std::printf("  a stop 8 s in ends the job in %.2f s; one in the flush at the end in %.2f s (target 1.5)\n",
                midway.latency, flushing.latency);
    return true;
}

}  // namespace

int main() {
    if (!ReportLocalDisk() || !ReportSlowDisk()) {
        std::fprintf(stderr, "a step failed (is there room in /var/tmp and /dev/shm?)\n");
        return 1;
    }
    return 0;
}
