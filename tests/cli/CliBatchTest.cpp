// Batches of many files: outputs are flushed together and named in order, so
// every name shows its whole file, and a stop or a failure in the middle
// leaves no temporary and nothing half named.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AtomicOutputFile.h"  // cipher/posix or cipher/windows
#include "cipher/CipherKey.h"
#include "cli/PendingOutputs.h"
#include "lang/CliTextTable.h"
#include "lang/TextTable.h"
#include "tests/cli/CliSandbox.h"
#include "tests/support/ThreadLimit.h"
#include "tests/support/ThrottledDisk.h"

namespace {

const std::string kKey = "batch-key";

struct SourceFile {
    std::string path;  // relative to the files folder
    std::string bytes;
};

std::string Line(const std::string& path, TextSlot slot) {
    return path + ": " + g_textEnglish[slot] + "\n";
}

std::string OutputOf(const std::string& path, const std::string& prefix) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return prefix + path;
    return path.substr(0, slash + 1) + prefix + path.substr(slash + 1);
}

std::vector<std::string> Paths(const std::vector<SourceFile>& files) {
    std::vector<std::string> paths;
    for (const SourceFile& file : files) paths.push_back(file.path);
    return paths;
}

std::vector<SourceFile> SmallFiles(const std::string& folder, int count, unsigned seed) {
    std::vector<SourceFile> files;
    for (int i = 0; i < count; ++i) {
        files.push_back({folder + "doc" + std::to_string(i) + ".txt", SomeBytes(100 + 37 * i, seed + i)});
    }
    return files;
}

void WriteAll(const CliSandbox& sandbox, const std::vector<SourceFile>& files) {
    for (const SourceFile& file : files) sandbox.Write(file.path, file.bytes);
}

// The entries a run may add to the files folder: exactly these outputs.
std::vector<std::string> WithOutputs(std::vector<std::string> entries, const std::vector<std::string>& outputs) {
    entries.insert(entries.end(), outputs.begin(), outputs.end());
    std::sort(entries.begin(), entries.end());
    return entries;
}

struct BatchCase {
    const char* what;
    std::vector<SourceFile> files;
};

std::vector<BatchCase> BatchCases() {
    std::vector<SourceFile> folders = SmallFiles("many/", 70, 1);
    for (SourceFile& file : SmallFiles("", 3, 100)) folders.push_back(std::move(file));
    for (SourceFile& file : SmallFiles("other/", 2, 200)) folders.push_back(std::move(file));
    folders.push_back({"many/last.txt", "back in the first folder"});
    return {
        {"more files than are held at once, across folders and back", folders},
        {"sizes from nothing to several blocks",
         {{"empty", ""},
          {"one", "1"},
          {"page", SomeBytes(4096, 7)},
          {"blocks", SomeBytes((std::size_t{5} << 19) + 3, 8)},
          {"after", "small again"}}},
    };
}

TEST(CliBatch, EveryNameHoldsItsWholeFileInOrder) {
    const CipherKey key = *CipherKey::FromTypedText(kKey);
    for (const BatchCase& c : BatchCases()) {
        SCOPED_TRACE(c.what);
        const CliSandbox sandbox;
        WriteAll(sandbox, c.files);
        const auto before = sandbox.Entries();

        std::vector<std::string> args = {"-q", "encrypt"};
        for (const std::string& path : Paths(c.files)) args.push_back(path);
        const CliRun encrypted = RunCli(sandbox.Call(args, kKey + "\n"));

        std::string lines;
        std::vector<std::string> outputs;
        std::vector<std::string> decryptArgs = {"-q", "--force", "decrypt"};  // random bytes, named as text
        for (const SourceFile& file : c.files) {
            lines += Line(file.path, TXT_ENCRYPTED);
            outputs.push_back(OutputOf(file.path, "koD_"));
            decryptArgs.push_back(outputs.back());
            EXPECT_EQ(sandbox.Read(outputs.back()), EncipheredBytes(file.bytes, key)) << file.path;
        }
        EXPECT_EQ(encrypted.status, 0);
        EXPECT_EQ(encrypted.err, lines);
        EXPECT_EQ(sandbox.Entries(), WithOutputs(before, outputs)) << "no temporary file";

        const CliRun decrypted = RunCli(sandbox.Call(decryptArgs, kKey + "\n"));
        EXPECT_EQ(decrypted.status, 0) << decrypted.err;
        for (const SourceFile& file : c.files) {
            EXPECT_EQ(sandbox.Read(OutputOf(OutputOf(file.path, "koD_"), "DekoD_")), file.bytes) << file.path;
        }
    }
}

// A file that fails gives the line it gives alone, and the files around it,
// whether flushed before it or after, are named whole as ever.
struct FailureCase {
    const char* what;
    std::string path;
    void (*prepare)(const CliSandbox&);
};

TEST(CliBatch, AFailingFileDoesNotDisturbTheOthers) {
    const std::vector<FailureCase> cases = {
        {"a source that is missing", "missing.txt", [](const CliSandbox&) {}},
        {"a source that is a folder", "folder", [](const CliSandbox& s) { s.Write("folder/inside", "x"); }},
        {"an output name that a folder holds", "taken.txt",
         [](const CliSandbox& s) {
             s.Write("taken.txt", "its output cannot be named");
             s.Write("koD_taken.txt/inside", "keeps its place");
         }},
    };
    const CipherKey key = *CipherKey::FromTypedText(kKey);
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CliSandbox alone;
        c.prepare(alone);
        const CliRun aloneRun = RunCli(alone.Call({"-q", "encrypt", c.path}, kKey + "\n"));
        ASSERT_EQ(aloneRun.status, 1) << aloneRun.err;

        const CliSandbox sandbox;
        c.prepare(sandbox);
        const std::vector<SourceFile> before = SmallFiles("", 5, 10), after = SmallFiles("b-", 5, 20);
        WriteAll(sandbox, before);
        WriteAll(sandbox, after);
        const auto entries = sandbox.Entries();
        std::vector<std::string> args = {"-q", "encrypt"};
        std::string lines;
        std::vector<std::string> outputs;
        for (const SourceFile& file : before) {
            args.push_back(file.path);
            lines += Line(file.path, TXT_ENCRYPTED);
            outputs.push_back(OutputOf(file.path, "koD_"));
        }
        args.push_back(c.path);
        lines += aloneRun.err;
        for (const SourceFile& file : after) {
            args.push_back(file.path);
            lines += Line(file.path, TXT_ENCRYPTED);
            outputs.push_back(OutputOf(file.path, "koD_"));
        }

        const CliRun run = RunCli(sandbox.Call(args, kKey + "\n"));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, lines);
        EXPECT_EQ(sandbox.Entries(), WithOutputs(entries, outputs)) << "no temporary file";
        for (const std::vector<SourceFile>* group : {&before, &after}) {
            for (const SourceFile& file : *group) {
                EXPECT_EQ(sandbox.Read(OutputOf(file.path, "koD_")), EncipheredBytes(file.bytes, key)) << file.path;
            }
        }
    }
}

// The signal comes while a large file runs, once every small file before
// it has its name: each of those keeps its whole output and its line, the
// large one is stopped and leaves nothing, and the file not started gets
// neither a line nor an output, only its count.
TEST(CliBatch, ACtrlCMidBatchLeavesNoTemporaryAndOnlyWholeNames) {
    constexpr int kSmallFiles = 70;
    constexpr std::uint64_t kLargeFile = std::uint64_t{512} << 20;
    const CipherKey key = *CipherKey::FromTypedText(kKey);
    const CliSandbox sandbox;
    const std::vector<SourceFile> small = SmallFiles("", kSmallFiles, 30);
    WriteAll(sandbox, small);
    // Holes read as zeros: the file costs no memory, the job reads it all.
    { std::ofstream large(sandbox.Files() / "large.bin"); }
    std::filesystem::resize_file(sandbox.Files() / "large.bin", kLargeFile);
    sandbox.Write("next.txt", "not started");
    const auto before = sandbox.Entries();
    std::vector<std::string> outputs;
    for (const SourceFile& file : small) outputs.push_back(OutputOf(file.path, "koD_"));

    std::vector<std::string> args = {"-q", "encrypt"};
    for (const std::string& path : Paths(small)) args.push_back(path);
    args.push_back("large.bin");
    args.push_back("next.txt");
    ReadWatch reads((sandbox.Files() / "large.bin").string());
    const CliChild child = StartCli(sandbox.Call(args, kKey + "\n"));
    ASSERT_GT(child.pid, 0);
    const bool reading = reads.WaitForReads(4);
    // The names come from the batch's own thread while the large file runs;
    // the wait only bounds a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto allNamed = [&] {
        return std::all_of(outputs.begin(), outputs.end(), [&](const std::string& out) { return sandbox.Exists(out); });
    };
    while (!allNamed() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const bool named = allNamed();
    ::kill(child.pid, SIGINT);
    const CliRun run = FinishCli(child);
    ASSERT_TRUE(reading) << "the large file was never read";
    ASSERT_TRUE(named) << "the small files were not all named while the large one ran";

    EXPECT_EQ(run.status, 130);
    std::string expectedErr;
    for (const SourceFile& file : small) {
        expectedErr += Line(file.path, TXT_ENCRYPTED);
        EXPECT_EQ(sandbox.Read(OutputOf(file.path, "koD_")), EncipheredBytes(file.bytes, key)) << file.path;
    }
    expectedErr += Line("large.bin", TXT_STOPPED);
    expectedErr += WithDetail(g_cliTextEnglish[CLI_NOT_STARTED], "1") + "\n";
    EXPECT_EQ(run.err, expectedErr);
    EXPECT_EQ(sandbox.Entries(), WithOutputs(before, outputs)) << "no temporary file, nothing for the large one";
}

// A file given after the file whose output it is (an older koD_a.txt after
// a.txt, as `encrypt *` gives them) is read as it would be after a.txt
// alone: with a.txt's new output, never the old one, and never refused
// while its name changes. Both orders, and a pair split by other files.
TEST(CliBatch, AFileThatIsAnEarlierFilesOutputIsReadOnceThatOutputHasItsName) {
    const CipherKey key = *CipherKey::FromTypedText(kKey);
    const struct Case {
        const char* what;
        std::vector<std::string> order;
    } cases[] = {
        {"the output right after its source", {"a.txt", "koD_a.txt"}},
        {"other files between them", {"a.txt", "b.txt", "c.txt", "koD_a.txt"}},
        {"the output before its source", {"koD_a.txt", "a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliSandbox sandbox;
        const std::string plain = SomeBytes(3000, 51);
        const std::string older = "an older output";
        sandbox.Write("a.txt", plain);
        sandbox.Write("b.txt", "bee");
        sandbox.Write("c.txt", "sea");
        sandbox.Write("koD_a.txt", older);

        std::vector<std::string> args = {"-q", "encrypt"};
        args.insert(args.end(), c.order.begin(), c.order.end());
        const CliRun run = RunCli(sandbox.Call(args, kKey + "\n"));

        std::string lines;
        for (const std::string& path : c.order) lines += Line(path, TXT_ENCRYPTED);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, lines);
        const std::string outputOfA = EncipheredBytes(plain, key);
        EXPECT_EQ(sandbox.Read("koD_a.txt"), outputOfA);
        const bool outputFirst = c.order.front() == "koD_a.txt";
        EXPECT_EQ(sandbox.Read("koD_koD_a.txt"), EncipheredBytes(outputFirst ? older : outputOfA, key))
            << "koD_a.txt was read " << (outputFirst ? "after" : "before") << " a.txt's output had its name";
    }
}

// A stop on a slow disk (2 MB/s, a cheap stick) in a batch of files of
// 1 MiB: the program ends having written little more than it had when the
// signal came, where one that waited for its held outputs to be flushed
// would write them all first. Held in bytes the device wrote, not in time:
// 4 MiB is two seconds of this disk's work.
TEST(CliBatch, AStopOnASlowDiskWaitsForLittleOfTheDisksWork) {
    constexpr std::uint64_t kRate = std::uint64_t{2} << 20;
    constexpr std::uint64_t kFile = std::uint64_t{1} << 20;
    constexpr int kFiles = 24;
    constexpr std::uint64_t kMostAfterTheStop = 4 * kFile;
    std::string whyNot;
    const auto disk = ThrottledDisk::Make(std::uint64_t{128} << 20, kRate, whyNot);
    if (!disk) GTEST_SKIP() << "needs a throttled loop device: " << whyNot;
    const CliSandbox sandbox(disk->Folder());
    std::vector<std::string> args = {"-q", "encrypt"};
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "part" + std::to_string(i) + ".bin";
        // Holes: the sources cost the slow disk nothing to make.
        { std::ofstream source(sandbox.Files() / name); }
        std::filesystem::resize_file(sandbox.Files() / name, kFile);
        args.push_back(name);
    }
    const auto before = sandbox.Entries();
    disk->Settle();

    const std::uint64_t atStart = disk->BytesWritten();
    const CliChild child = StartCli(sandbox.Call(args, kKey + "\n"));
    ASSERT_GT(child.pid, 0);
    for (int poll = 0; poll < 3000 && disk->BytesWritten() < atStart + 2 * kFile; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::uint64_t atStop = disk->BytesWritten();
    ::kill(child.pid, SIGTERM);
    const CliRun run = FinishCli(child);
    const std::uint64_t afterTheStop = disk->BytesWritten() - atStop;
    std::cout << "the disk wrote " << (afterTheStop >> 10) << " KiB after the stop\n";

    EXPECT_EQ(run.signal, SIGTERM) << run.err;
    EXPECT_LE(afterTheStop, kMostAfterTheStop) << "the stop waited for the disk to take the held outputs";
    std::vector<std::string> named;
    for (int i = 0; i < kFiles; ++i) {
        const std::string output = "koD_part" + std::to_string(i) + ".bin";
        if (!sandbox.Exists(output)) continue;
        named.push_back(output);
        EXPECT_EQ(sandbox.Read(output).size(), kFile) << output;
    }
    EXPECT_LT(named.size(), static_cast<std::size_t>(kFiles)) << "the batch ended before the stop";
    EXPECT_EQ(sandbox.Entries(), WithOutputs(before, named)) << "no temporary file, nothing half named";
}

// Holds more outputs than wait for one flush, on a disk that flushes a
// whole file system at once, and names them all; says what went wrong, or
// nothing. Each report must come on the caller's thread, in the order the
// outputs were held; a stop before the names must drop every one and leave
// nothing, not even a hidden temporary.
std::string HoldAndNameAll(const CliSandbox& sandbox, bool stopFirst) {
    constexpr int kOutputs = 150;
    const JobResult each = stopFirst ? JR_STOPPED : JR_DONE;
    const std::string folder = sandbox.Files().string() + "/";
    std::stop_source stop;
    if (stopFirst) stop.request_stop();
    std::vector<std::string> held, reported, named;
    std::vector<SourceFile> written;
    std::string problems;
    const std::thread::id caller = std::this_thread::get_id();
    {
        PendingOutputs pending(
            [&](const std::string& path, const JobOutcome& outcome) {
                reported.push_back(path);
                if (outcome.result != each) problems += path + ": another outcome\n";
                if (std::this_thread::get_id() != caller) problems += path + ": reported on another thread\n";
            },
            stop.get_token());
        for (int i = 0; i < kOutputs; ++i) {
            const SourceFile file{"out" + std::to_string(i), SomeBytes(40 + 13 * i, 300 + i)};
            std::optional<AtomicOutputFile> output = AtomicOutputFile::Create(folder + file.path, OutputAccess{});
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
            if (!output || !output->Write(bytes, file.bytes.size())) return file.path + ": not written\n";
            if (!pending.Takes(folder)) return file.path + ": its folder was not taken\n";
            pending.Hold(folder + file.path, folder, std::move(*output), file.bytes.size());
            pending.ReportNamed();
            held.push_back(folder + file.path);
            written.push_back(file);
            if (each == JR_DONE) named.push_back(file.path);
        }
        pending.NameAll();
    }
    if (reported != held) problems += "not every output was reported once, in order\n";
    std::sort(named.begin(), named.end());
    if (sandbox.Entries() != named) problems += "other entries than the names given (a temporary?)\n";
    for (const SourceFile& file : written) {
        if (each == JR_DONE && sandbox.Read(file.path) != file.bytes) problems += file.path + ": other bytes\n";
    }
    return problems;
}

constexpr int kLimitDoesNotHold = 77;

// HoldAndNameAll in a child whose process limit lets it start no second
// thread: as root, the limit holds only for another user, so the child
// becomes nobody. nullopt where the limit does not hold even so.
std::optional<std::string> HoldAndNameAllAtTheProcessLimit(const CliSandbox& sandbox, bool stopFirst) {
    int answer[2];
    if (::pipe(answer) != 0) return "no pipe to the child";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        constexpr uid_t kNobody = 65534;
        const rlimit one{1, 1};
        const bool privileged = ::geteuid() == 0;
        const bool unprivileged = !privileged || (::chmod(sandbox.Files().parent_path().c_str(), 0711) == 0 &&
                                                  ::chmod(sandbox.Files().c_str(), 0777) == 0 &&
                                                  ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
        if (!unprivileged || ::setrlimit(RLIMIT_NPROC, &one) != 0 || AnotherThreadStarts()) ::_exit(kLimitDoesNotHold);
        const std::string problems = HoldAndNameAll(sandbox, stopFirst);
        const bool told = ::write(answer[1], problems.data(), problems.size()) == static_cast<ssize_t>(problems.size());
        ::_exit(told ? 0 : 1);
    }
    ::close(answer[1]);
    std::string problems;
    char buffer[4096];
    for (ssize_t got; (got = ::read(answer[0], buffer, sizeof buffer)) > 0;) problems.append(buffer, got);
    ::close(answer[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return "the child did not end";
    if (WEXITSTATUS(status) == kLimitDoesNotHold) return std::nullopt;
    if (WEXITSTATUS(status) != 0) return "the child could not tell what it found";
    return problems;
}

struct HeldCase {
    const char* what;
    bool stopFirst;
};
const HeldCase kHeldCases[] = {{"named", false}, {"stopped before the names", true}};

// The outputs of a batch are flushed and named on a thread of their own.
TEST(CliBatch, HeldOutputsAreNamedInOrderOrAllDroppedByAStop) {
    for (const HeldCase& c : kHeldCases) {
        SCOPED_TRACE(c.what);
        const CliSandbox sandbox("/var/tmp");
        EXPECT_EQ(HoldAndNameAll(sandbox, c.stopFirst), "");
    }
}

// Where the user's process limit refuses that thread, on the caller's
// thread, with the same names, reports and order.
TEST(CliBatch, HeldOutputsAreNamedWithoutASecondThreadAtTheProcessLimit) {
    for (const HeldCase& c : kHeldCases) {
        SCOPED_TRACE(c.what);
        const CliSandbox sandbox("/var/tmp");
        const std::optional<std::string> problems = HoldAndNameAllAtTheProcessLimit(sandbox, c.stopFirst);
        if (!problems) GTEST_SKIP() << "the process limit does not hold for this user, nor for nobody";
        EXPECT_EQ(*problems, "");
    }
}

}  // namespace
