// The program as a whole process: termination signals during a job and
// outside one, and a file chooser run that must leave nothing on disk.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ChildProcess.h"
#include "MemoryFolder.h"
#include "lang/CauseTextTable.h"
#include "lang/CliTextTable.h"
#include "lang/TextTable.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ProgramForUser.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Upper bound for every read and wait on a child, so a hung program fails the test instead of
// blocking the run.
constexpr auto kPatience = 30s;
// Put where a job would write before it runs; finding it unchanged afterwards shows the stopped or
// refused job did not overwrite it.
constexpr const char* kOlderOutput = "an older output";

// A fresh home, with the configuration, data and cache folders of its own.
class FreshHome {
public:
    FreshHome() {
        std::string pattern = (fs::temp_directory_path() / "zenfil-home-XXXXXX").string();
        // On failure root stays empty and the destructor removes nothing; tests that assert on
        // root stop there.
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root = pattern;
        // These are the four folders Environment points to, and Contents reports only what lies
        // below them.
        for (const char* name : {"home", "config", "data", "cache"}) fs::create_directory(root / name);
    }
    ~FreshHome() {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;

    std::map<std::string, std::string> Environment() const {
        // QT_QPA_PLATFORM set to offscreen lets the child run its widgets without a display.
        return {{"HOME", (root / "home").string()},
                {"XDG_CONFIG_HOME", (root / "config").string()},
                {"XDG_DATA_HOME", (root / "data").string()},
                {"XDG_CACHE_HOME", (root / "cache").string()},
                {"QT_QPA_PLATFORM", "offscreen"}};
    }
    // Everything below the four folders, which must stay empty.
    std::vector<std::string> Contents() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string relative = fs::relative(entry.path(), root).string();
            // Entries of the root itself, such as "home", have no slash in their relative path and
            // are skipped, while "cache/x" would be reported.
            if (relative.find('/') != std::string::npos) found.push_back(relative);
        }
        return found;
    }

    fs::path root;
};

// Binary mode keeps the bytes exact for comparison; a file that cannot be opened yields an empty
// string.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool Contains(const std::vector<std::string>& lines, const std::string& prefix) {
    // rfind from position 0 can only match at the start, so "message x" counts for the prefix
    // "message" but "a message" does not.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(ProgramProcessTest, ATerminationSignalDuringAJobStopsItAndEndsTheProgramWithoutAMessage) {
    // Each signal gets its own folder, home and child, so a leftover from one round cannot make
    // the next one pass.
    for (const int number : {SIGTERM, SIGINT, SIGQUIT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        MemoryFolder folder;
        FreshHome home;
        ASSERT_FALSE(folder.Path().empty());
        const fs::path large = folder.Path() / "large.bin";
        ASSERT_TRUE(MakeSparseFile(large, kLargeJobFile));
        // The older output sits where the job writes, so the check below shows stopping the job
        // leaves it as it was.
        std::ofstream(folder.Path() / "koD_large.bin", std::ios::binary) << kOlderOutput;

        ChildProcess program({ZENFIL_DIALOG_PROCESS, "job", large.string()}, home.Environment());
        ASSERT_TRUE(program.Started());
        // The signal is sent only after the child reports "running", so it falls during the job
        // and not before it starts.
        ASSERT_EQ(program.ReadLine(kPatience), "running");
        ASSERT_TRUE(program.Signal(number));
        // All output is read before waiting, so every line up to the child's exit, "ended"
        // included, is collected.
        const std::vector<std::string> lines = program.ReadRemainingLines(kPatience);
        const int status = program.Wait(kPatience);

        // Ended by the signal, as whoever started it must learn (a shell
        // reports 128 + its number); Ctrl-\\ dumps no core.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number && !WCOREDUMP(status))
            << "wait status " << status;
        EXPECT_FALSE(Contains(lines, "message")) << Joined(lines);
        EXPECT_TRUE(Contains(lines, "ended")) << Joined(lines);
        // Only the source and the older output remain: no temporary of the stopped job is left.
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"large.bin", "koD_large.bin"}));
        EXPECT_EQ(ReadWhole(folder.Path() / "koD_large.bin"), kOlderOutput);
    }
}

TEST(ProgramProcessTest, AFileSizeLimitIsAFailedJobNotACrash) {
    MemoryFolder folder;
    FreshHome home;
    ASSERT_FALSE(folder.Path().empty());
    const fs::path source = folder.Path() / "plan.bin";
    // 3 << 20 is 3 MiB of 'p', three times the 1 << 20 passed to the child below.
    std::ofstream(source, std::ios::binary) << std::string(3 << 20, 'p');
    std::ofstream(folder.Path() / "koD_plan.bin", std::ios::binary) << kOlderOutput;

    // The fourth argument, 1 << 20 bytes, is what the expected message shows as 1 MiB.
    ChildProcess program({ZENFIL_DIALOG_PROCESS, "job", source.string(), std::to_string(1 << 20)}, home.Environment());
    ASSERT_TRUE(program.Started());
    const std::vector<std::string> lines = program.ReadRemainingLines(kPatience);
    const int status = program.Wait(kPatience);

    // A refused job is not a crash: the child exits normally, with status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    // A fresh home has no language setting yet: the program speaks Slovak.
    // The limit is known before the first byte: the job is refused, saying so.
    EXPECT_TRUE(
        Contains(lines, "message " + WithDetail(g_causeTextSlovak[CAUSE_REFUSED_PROCESS_FILE_LIMIT], "1\u00A0MiB")))
        << Joined(lines);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"plan.bin", "koD_plan.bin"}));
    EXPECT_EQ(ReadWhole(folder.Path() / "koD_plan.bin"), kOlderOutput);
}

TEST(ProgramProcessTest, ATerminationSignalOutsideAJobClosesTheProgram) {
    FreshHome home;
    ChildProcess program({ZENFIL_DIALOG_PROCESS, "idle"}, home.Environment());
    ASSERT_TRUE(program.Started());
    // "ready" means the child is waiting outside any job, so the signal lands there.
    ASSERT_EQ(program.ReadLine(kPatience), "ready");
    ASSERT_TRUE(program.Signal(SIGTERM));
    const std::vector<std::string> lines = program.ReadRemainingLines(kPatience);
    const int status = program.Wait(kPatience);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
    EXPECT_EQ(lines, std::vector<std::string>{"ended"});
}

TEST(ProgramProcessTest, ChoosingAFileLeavesNothingInTheHomeFolders) {
    FreshHome home;
    ASSERT_FALSE(home.root.empty());
    const fs::path folder = home.root / "files";
    fs::create_directory(folder);
    std::ofstream(folder / "plan.txt") << "x";

    // The child is given the folder and the name to pick, and prints the chosen path.
    ChildProcess program({ZENFIL_DIALOG_PROCESS, "choose", folder.string(), "plan.txt"}, home.Environment());
    ASSERT_TRUE(program.Started());
    const std::vector<std::string> lines = program.ReadRemainingLines(kPatience);
    const int status = program.Wait(kPatience);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    ASSERT_TRUE(Contains(lines, "chosen " + (folder / "plan.txt").string())) << Joined(lines);
    // The folder lies inside the home root, and "files/plan.txt" would otherwise show up in
    // Contents; it is removed first.
    fs::remove_all(folder);
    EXPECT_EQ(home.Contents(), std::vector<std::string>{}) << "the chooser remembers nothing on disk";
}

// The real program, as another process of the same user sees it: not
// dumpable (no core file, no debugger attached shows the key), and ended by
// the signal that closed it. Run as "nobody", since for root /proc tells
// nothing about dumpability.
TEST(ProgramProcessTest, TheProgramIsNotDumpableAndEndsByTheSignalThatClosedIt) {
    std::string whyNot;
    const std::optional<OtherUser> other = UnprivilegedUser(whyNot);
    // Skipped, with the reason, when no unprivileged user is available.
    if (!other) GTEST_SKIP() << whyNot;
    const ProgramForUser program(*other, ZENFIL_EXECUTABLE);
    // Skipped, with ProgramForUser's reason, when it gives no path.
    if (program.Path().empty()) GTEST_SKIP() << program.WhyNot();
    for (const int number : {SIGTERM, SIGQUIT}) {
        SCOPED_TRACE(strsignal(number));
        FreshHome home;
        ASSERT_FALSE(home.root.empty());
        // The home and everything below it are handed to the other user, so the program running as
        // that user can use its folders.
        for (const auto& entry : fs::recursive_directory_iterator(home.root)) {
            ASSERT_EQ(::chown(entry.path().c_str(), other->uid, other->gid), 0);
        }
        ASSERT_EQ(::chown(home.root.c_str(), other->uid, other->gid), 0);
        // The child reads standard input from /dev/null; the parent's descriptor is closed right
        // after the start.
        const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const pid_t pid = StartAsUser(*other, {program.Path()}, home.Environment(), input);
        ::close(input);
        ASSERT_GT(pid, 0);

        // Waits up to 30 seconds for the process to become not dumpable before the signal is sent.
        EXPECT_TRUE(BecomesNotDumpable(pid, program.Path(), std::chrono::seconds(30)));
        ::kill(pid, number);
        const int status = WaitForEnd(pid, std::chrono::seconds(30));
        // For SIGQUIT, whose default action writes a core, WCOREDUMP being false shows none was
        // written.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number && !WCOREDUMP(status))
            << "wait status " << status;
    }
}

}  // namespace
