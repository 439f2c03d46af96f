// Measures zenfil-cli as a user runs it, against a plain copy of the same
// files: one large file (the job's own speed), many small ones (the
// program's start-up and per-file costs), and the same small ones
// deciphered, which adds the wrong-key check of each file; and a folder of
// documents on the real disk, where each output must reach the disk before
// it is named, against `cp -r` and `sync`, and a folder of many tiny files
// there, where each file's own costs are all there is.
//
//   cli_bench [path of zenfil-cli [step]]   needs about 2.5 GiB in /dev/shm
//                                           and about 300 MiB in /var/tmp;
//   a step (large, small, documents, tiny) runs that one alone

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/InterruptWatch.h"
#include "bench/Median.h"
#include "bench/PlainCopy.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint64_t kLargeFile = 1024 * kMiB;
constexpr int kSmallFiles = 100;
constexpr int kRounds = 5;
// The folder's rounds take a fraction of a second each, and a neighbour's
// burst of writes on the same disk moves one by as much: more of them.
constexpr int kFolderRounds = 11;
// A folder of office documents and pictures, as a user would encipher.
constexpr int kDocuments = 354;
constexpr std::uint64_t kDocumentBytes = 35 * kMiB;
// Tiny files, each far below a block of the job: what a file costs beyond
// its bytes (opening, making, flushing and naming it).
constexpr int kTinyFiles = 10000;
constexpr std::uint64_t kTinyFileBytes = 8 * 1024;
constexpr int kTinyRounds = 5;
constexpr const char* kKeyFile = "bench.key";

// Runs zenfil-cli quietly with the key from a file; true when it exits 0.
bool RunCli(const std::string& program, const char* command, const std::vector<std::string>& files) {
    std::vector<std::string> args = {program, "-q", "--key-file", kKeyFile, command};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RemoveAll(const std::vector<std::string>& names) {
    for (const auto& name : names) ::unlink(name.c_str());
}

std::vector<std::string> Prefixed(const std::string& prefix, const std::vector<std::string>& names) {
    std::vector<std::string> prefixed;
    for (const auto& name : names) prefixed.push_back(prefix + name);
    return prefixed;
}

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Processor time of this process and of its waited-for children so far,
// user and system: unlike the wall clock, it hardly moves when other
// programs crowd the machine.
double ProcessorSeconds() {
    rusage self{}, children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    return Seconds(self.ru_utime) + Seconds(self.ru_stime) + Seconds(children.ru_utime) + Seconds(children.ru_stime);
}

// One step timed, its leftovers removed outside the timing.
struct Step {
    std::function<bool()> run;
    std::function<void()> cleanUp;
};

// Copy and program alternate, so that a busy neighbour on the machine
// slows both alike; the medians are compared.
bool Compare(const char* title, const char* command, std::uint64_t bytes, const Step& copy, const Step& cli,
             double target, const char* copyName = "plain copy (1 MiB blocks)", int rounds = kRounds) {
    struct Times {
        std::vector<double> wall, processor;
    };
    Times copyTimes, cliTimes;
    for (int round = 0; round < rounds; ++round) {
        for (auto [step, times] : {std::pair{&copy, &copyTimes}, std::pair{&cli, &cliTimes}}) {
            const double processorBefore = ProcessorSeconds();
            const auto start = Clock::now();
            const bool ok = step->run();
            times->wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            times->processor.push_back(ProcessorSeconds() - processorBefore);
            step->cleanUp();
            if (!ok || g_interrupted) return false;
        }
    }
    const double copySeconds = Median(copyTimes.wall), cliSeconds = Median(cliTimes.wall);
    const double gb = static_cast<double>(bytes) / 1e9;
    std::printf("\n%s, median of %d alternating rounds\n", title, rounds);
    std::printf("  %-26s %7.3f s  %5.2f GB/s  (processor %.3f s)\n", copyName, copySeconds, gb / copySeconds,
                Median(copyTimes.processor));
    std::printf("  zenfil-cli %-7s         %7.3f s  %5.2f GB/s  (processor %.3f s)\n", command, cliSeconds,
                gb / cliSeconds, Median(cliTimes.processor));
    std::printf("  ratio cli / copy           %7.3f  (target <= %.2f)\n", cliSeconds / copySeconds, target);
    return true;
}

bool CompareLargeFile(const std::string& program) {
    if (!WriteRandomFile("large.bin", kLargeFile)) return false;
    const Step copy{[] { return PlainCopy("large.bin", "copy.bin"); }, [] { ::unlink("copy.bin"); }};
    const Step cli{[&] { return RunCli(program, "encrypt", {"large.bin"}); }, [] { ::unlink("koD_large.bin"); }};
    const bool done = Compare("One 1 GiB file in /dev/shm", "encrypt", kLargeFile, copy, cli, 0.85);
    ::unlink("large.bin");
    return done;
}

// A PNG's signature and header before random bytes: a name and a head that
// the wrong-key check holds against each other when it is deciphered.
bool WriteSmallPicture(const std::string& name) {
    static const std::string kHead("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29);
    if (!WriteRandomFile(name, kMiB)) return false;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, kHead.data(), kHead.size()) == static_cast<ssize_t>(kHead.size());
    return ::close(fd) == 0 && written;
}

bool CopyEach(const std::vector<std::string>& from, const std::vector<std::string>& to) {
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (!PlainCopy(from[i], to[i])) return false;
    }
    return true;
}

// Enciphered, then the enciphered files deciphered: the second run checks
// each file's key before it writes.
bool CompareSmallFiles(const std::string& program) {
    std::vector<std::string> names;
    for (int i = 0; i < kSmallFiles; ++i) {
        names.push_back("small" + std::to_string(i) + ".png");
        if (g_interrupted || !WriteSmallPicture(names.back())) return false;
    }
    const auto copies = Prefixed("copy_", names), enciphered = Prefixed("koD_", names);
    const auto deciphered = Prefixed("DekoD_", enciphered);
    const Step copy{[&] { return CopyEach(names, copies); }, [&] { RemoveAll(copies); }};
    const Step encrypt{[&] { return RunCli(program, "encrypt", names); }, [&] { RemoveAll(enciphered); }};
    bool done = Compare("100 files of 1 MiB in /dev/shm, one run of zenfil-cli", "encrypt", kSmallFiles * kMiB, copy,
                        encrypt, 1.5);
    const Step decrypt{[&] { return RunCli(program, "decrypt", enciphered); }, [&] { RemoveAll(deciphered); }};
    done = done && RunCli(program, "encrypt", names) &&
           Compare("The same files enciphered, deciphered with the wrong-key check, one run", "decrypt",
                   kSmallFiles * kMiB, copy, decrypt, 1.5);
    RemoveAll(enciphered);
    RemoveAll(names);
    return done;
}

// Runs a command line through the shell; true when it exits 0.
bool RunShell(const std::string& command) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sizes spread around the mean, as a real folder's are.
bool WriteDocuments(const std::string& folder, std::vector<std::string>& names) {
    const std::uint64_t mean = kDocumentBytes / kDocuments;
    for (int i = 0; i < kDocuments; ++i) {
        names.push_back(folder + "/document" + std::to_string(i) + ".pdf");
        const std::uint64_t size = mean / 2 + (static_cast<std::uint64_t>(i) * 7919) % mean;
        if (g_interrupted || !WriteRandomFile(names.back(), size)) return false;
    }
    ::sync();
    return true;
}

bool WriteTinyFiles(const std::string& folder, std::vector<std::string>& names) {
    for (int i = 0; i < kTinyFiles; ++i) {
        names.push_back(folder + "/note" + std::to_string(i) + ".txt");
        if (g_interrupted || !WriteRandomFile(names.back(), kTinyFileBytes)) return false;
    }
    ::sync();
    return true;
}

using FolderWriter = bool (*)(const std::string& folder, std::vector<std::string>& names);

// On the real disk each output is on it before it has its name, as a
// copy is only once `sync` returns. Every round starts with nothing left
// to write.
bool CompareFolderOnDisk(const std::string& program, const std::string& what, FolderWriter write, std::uint64_t bytes,
                         int rounds) {
    char pattern[] = "/var/tmp/zenfil-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return false;
    const std::string root = pattern, documents = root + "/documents", copied = root + "/copy";
    std::vector<std::string> names;
    bool done = ::mkdir(documents.c_str(), 0700) == 0 && write(documents, names);
    std::vector<std::string> enciphered;
    for (const auto& name : names) enciphered.push_back(documents + "/koD_" + name.substr(documents.size() + 1));
    const Step copy{[&] { return RunShell("cp -r '" + documents + "' '" + copied + "' && sync"); },
                    [&] {
                        std::filesystem::remove_all(copied);
                        ::sync();
                    }};
    const Step encrypt{[&] {
                           const bool ok = RunCli(program, "encrypt", names);
                           ::sync();
                           return ok;
                       },
                       [&] {
                           RemoveAll(enciphered);
                           ::sync();
                       }};
    const std::string title = what + " in " + root + " on the disk";
    done = done && Compare(title.c_str(), "encrypt", bytes, copy, encrypt, 1.1, "cp -r and sync", rounds);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return done;
}

bool WriteKeyFile() {
    const int fd = ::open(kKeyFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string key = "Kľúč k súboru\n";
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    return ::close(fd) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : ZENFIL_CLI_PATH;
    WatchInterrupts();
    BenchFolder folder;
    if (!folder.IsReady()) {
        std::fprintf(stderr, "cannot make a folder in /dev/shm\n");
        return 1;
    }
    const std::string only = argc > 2 ? argv[2] : "";
    const auto runs = [&only](const char* step) { return only.empty() || only == step; };
    const bool done =
        WriteKeyFile() && (!runs("large") || CompareLargeFile(program)) &&
        (!runs("small") || CompareSmallFiles(program)) &&
        (!runs("documents") || CompareFolderOnDisk(program, std::to_string(kDocuments) + " documents (35 MiB)",
                                                   WriteDocuments, kDocumentBytes, kFolderRounds)) &&
        (!runs("tiny") || CompareFolderOnDisk(program, std::to_string(kTinyFiles) + " files of 8 KiB", WriteTinyFiles,
                                              kTinyFiles * kTinyFileBytes, kTinyRounds));
    if (!done) {
        std::fprintf(stderr, "a step failed (is there room in /dev/shm? is %s built?)\n", program.c_str());
        return 1;
    }
    return 0;
}
