// A stop signal in the middle of a large file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "lang/CliTextTable.h"
#include "lang/TextTable.h"
#include "tests/cli/CliSandbox.h"

namespace {

constexpr std::uint64_t kLargeFile = std::uint64_t{512} << 20;
// A few blocks: the output is under way, most of the file still to come.
constexpr int kReadsBeforeTheSignal = 8;

TEST(CliStop, ASignalMidFileLeavesNothingAndTheRestUntouched) {
    struct Case {
        int signal;
        int status;
    };
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGQUIT, 131}}) {
        SCOPED_TRACE(c.signal);
        // The stop comes after a few MiB, so little is ever written; the source
        // is all holes. So the ordinary temporary folder will do, however small.
        const CliSandbox sandbox;
        // Holes read as zeros: the file costs no memory, the job reads it all.
        { std::ofstream large(sandbox.Files() / "large.bin"); }
        std::filesystem::resize_file(sandbox.Files() / "large.bin", kLargeFile);
        sandbox.Write("koD_large.bin", "an older output");
        sandbox.Write("next.txt", "not started");
        const auto before = sandbox.Entries();

        ReadWatch reads((sandbox.Files() / "large.bin").string());
        const CliChild child = StartCli(sandbox.Call({"encrypt", "large.bin", "next.txt"}, "secret\n"));
        ASSERT_GT(child.pid, 0);
        const bool reading = reads.WaitForReads(kReadsBeforeTheSignal);
        ::kill(child.pid, c.signal);
        const CliRun run = FinishCli(child);
        ASSERT_TRUE(reading) << "the job never started reading";

        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.signal, c.signal) << "it ends by the signal, so that a shell stops a loop that runs it";
        EXPECT_FALSE(std::filesystem::exists(sandbox.Files() / "core")) << "Ctrl-\\ is a stop, not a core dump";
        EXPECT_EQ(run.err, "large.bin: " + g_textEnglish[TXT_STOPPED] + "\n" +
                               WithDetail(g_cliTextEnglish[CLI_NOT_STARTED], "1") + "\n");
        EXPECT_EQ(sandbox.Entries(), before) << "no output, no temporary file";
        EXPECT_EQ(sandbox.Read("koD_large.bin"), "an older output");
    }
}

TEST(CliStop, ASignalIgnoredFromTheStartStaysIgnored) {
    const CliSandbox sandbox;
    { std::ofstream large(sandbox.Files() / "large.bin"); }
    std::filesystem::resize_file(sandbox.Files() / "large.bin", std::uint64_t{64} << 20);
    CliCall call = sandbox.Call({"encrypt", "large.bin"}, "secret\n");
    call.ignoredSignals = {SIGHUP};  // as nohup starts it

    ReadWatch reads((sandbox.Files() / "large.bin").string());
    const CliChild child = StartCli(call);
    ASSERT_GT(child.pid, 0);
    // The job has begun; a smaller file than the others, so wait less.
    const bool reading = reads.WaitForReads(2);
    ::kill(child.pid, SIGHUP);
    const CliRun run = FinishCli(child);
    ASSERT_TRUE(reading) << "the job never started reading";

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "large.bin: " + g_textEnglish[TXT_ENCRYPTED] + "\n");
    EXPECT_EQ(std::filesystem::file_size(sandbox.Files() / "koD_large.bin"), std::uint64_t{64} << 20);
}

}  // namespace

namespace {

// A folder mounted through FUSE (bindfs) whose daemon can be paused, as a
// share whose server hangs or a stick pulled mid-job would leave it: every
// request then waits, beyond the reach of the program's own stop.
class PausableFuseMount {
public:
    PausableFuseMount(const std::filesystem::path& backing, const std::filesystem::path& mountPoint,
                      std::string& whyNot)
        : m_mountPoint(mountPoint) {
        // Without root, the mount goes through the setuid fusermount3, as
        // a desktop mounts a share for its user.
        if (::access("/dev/fuse", R_OK | W_OK) != 0 || (::geteuid() != 0 && ::access(kUnprivilegedMount, X_OK) != 0)) {
            whyNot = "needs /dev/fuse, and fusermount3 where the tests do not run as root";
            return;
        }
        std::filesystem::create_directories(backing);
        std::filesystem::create_directories(mountPoint);
        const dev_t before = DeviceOf(mountPoint);
        m_daemon = ::fork();
        if (m_daemon == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            // Others' access needs a setting of the machine that a user's
            // mount may not assume; the program runs as the same user.
            const char* const ownUserOnly = ::geteuid() == 0 ? "-f" : "--no-allow-other";
            ::execlp("bindfs", "bindfs", "-f", ownUserOnly, backing.c_str(), mountPoint.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (DeviceOf(mountPoint) == before) {
            int status = 0;
            if (::waitpid(m_daemon, &status, WNOHANG) == m_daemon || std::chrono::steady_clock::now() > deadline) {
                m_daemon = -1;
                whyNot = "needs bindfs (scripts/install-packages.sh) and a FUSE mount that works";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_mounted = true;
    }
    ~PausableFuseMount() {
        if (m_daemon <= 0) return;
        ::kill(m_daemon, SIGCONT);
        if (::geteuid() == 0) {
            ::umount2(m_mountPoint.c_str(), MNT_DETACH);
        } else {
            RunToEnd({kUnprivilegedMount, "-u", "-z", m_mountPoint.string()});
        }
        ::kill(m_daemon, SIGTERM);
        ::waitpid(m_daemon, nullptr, 0);
    }
    PausableFuseMount(const PausableFuseMount&) = delete;
    PausableFuseMount& operator=(const PausableFuseMount&) = delete;

    bool Mounted() const { return m_mounted; }
    void Pause() const { ::kill(m_daemon, SIGSTOP); }
    void Resume() const { ::kill(m_daemon, SIGCONT); }

private:
    static constexpr const char* kUnprivilegedMount = "/usr/bin/fusermount3";

    static void RunToEnd(std::vector<std::string> arguments) {
        const pid_t tool = ::fork();
        if (tool == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execv(arguments[0].c_str(), ArgvOf(arguments).data());
            ::_exit(127);
        }
        if (tool > 0) ::waitpid(tool, nullptr, 0);
    }

    static dev_t DeviceOf(const std::filesystem::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_dev : 0;
    }

    std::filesystem::path m_mountPoint;
    pid_t m_daemon = -1;
    bool m_mounted = false;
};

// True once the process has taken the signal (it is no longer pending);
// the wait only bounds a hang.
bool SignalTaken(pid_t pid, int signal) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const std::uint64_t bit = std::uint64_t{1} << (signal - 1);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        bool pending = false;
        while (std::getline(status, line)) {
            if (line.starts_with("ShdPnd:") || line.starts_with("SigPnd:")) {
                pending = pending || (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
            }
        }
        if (!pending) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// True once the program has ended: its main thread is a zombie. A thread
// inside a request that the paused daemon has already taken stays in the
// system's hands until it answers, whatever signal ended the program (the
// same holds for SIGKILL), so the process may not be reaped yet. The wait
// only bounds a hang.
bool EndsWhileWaited(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with("State:") && line.find('Z') != std::string::npos) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

// A job held by a file system that stopped answering cannot stop itself;
// the second Ctrl-C or SIGTERM ends the program at once, by the signal,
// where it used to wait for ever for a stop that never came.
TEST(CliStop, ASecondSignalEndsAJobThatAHungFileSystemHolds) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const CliSandbox sandbox;
        std::string whyNot;
        const PausableFuseMount mount(sandbox.Files() / ".backing", sandbox.Files() / "share", whyNot);
        if (!mount.Mounted()) GTEST_SKIP() << whyNot;
        { std::ofstream large(sandbox.Files() / "share" / "large.bin"); }
        std::filesystem::resize_file(sandbox.Files() / "share" / "large.bin", kLargeFile);

        ReadWatch reads((sandbox.Files() / "share" / "large.bin").string());
        const CliChild child = StartCli(sandbox.Call({"encrypt", "share/large.bin"}, "secret\n"));
        ASSERT_GT(child.pid, 0);
        const bool reading = reads.WaitForReads(kReadsBeforeTheSignal);
        mount.Pause();
        ::kill(child.pid, signal);
        const bool taken = SignalTaken(child.pid, signal);
        ::kill(child.pid, signal);
        const bool ended = EndsWhileWaited(child.pid);
        // A program still held is let go, so that the test itself ends.
        mount.Resume();
        const CliRun run = FinishCli(child);
        ASSERT_TRUE(reading) << "the job never started reading";
        ASSERT_TRUE(taken) << "the first signal was never taken";

        EXPECT_TRUE(ended) << "the second signal did not end the program while the file system hung";
        EXPECT_EQ(run.signal, signal) << "status " << run.status;
        // The user learns why the program stays, and the name of each hidden
        // temporary left behind, where it can still be found.
        EXPECT_NE(run.err.find("The file system has not answered yet"), std::string::npos) << run.err;
        for (const auto& entry : std::filesystem::directory_iterator(sandbox.Files() / "share")) {
            const std::string name = entry.path().filename();
            if (!name.starts_with(".zenfil-")) continue;
            EXPECT_NE(run.err.find(entry.path().string()), std::string::npos) << run.err;
        }
    }
}
