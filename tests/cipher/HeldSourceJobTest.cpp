// The job where the machine or another program holds it back: no second
// thread to be had, a source under another program's lease.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cipher/FileJob.h"
#include "tests/cipher/JobRecorder.h"
#include "tests/cipher/TestFolder.h"
#include "tests/support/ThreadLimit.h"

namespace {

using Entries = std::vector<std::string>;

// At the user's process limit the writer's thread cannot start: the job
// does the work on its own thread and writes the same bytes, where it used
// to end the program.
TEST(HeldSourceJobTest, AJobThatMayStartNoThreadDoesTheWorkItself) {
    TestFolder folder;
    const std::string source = RandomBytes(9 * FileJobBlockSize + 5, 11);
    WriteFileBytes("plan.txt", source);
    const auto child = RunJobInChild(
        [] {
            const rlimit one{1, 1};
            ASSERT_EQ(::setrlimit(RLIMIT_NPROC, &one), 0);
        },
        [](IJobObserver& observer) -> JobOutcome {
            if (AnotherThreadStarts()) return JR_KEY_INVALID;  // the limit does not hold for this user
            return RunEncryptJob("Kľúč", "plan.txt", "plan.txt", observer);
        });
    ASSERT_TRUE(child.has_value()) << "the job's process did not end normally";
    if (child->result == JR_KEY_INVALID) GTEST_SKIP() << "the process limit does not hold here (a privileged user)";
    EXPECT_EQ(child->result, JR_DONE);
    EXPECT_EQ(FolderEntries(), (Entries{"koD_plan.txt", "plan.txt"}));
    const std::optional<std::string> limited = ReadFileBytes("koD_plan.txt");
    ASSERT_TRUE(limited.has_value());
    ASSERT_EQ(::unlink("koD_plan.txt"), 0);
    RunRecorder observer;
    ASSERT_EQ(RunEncryptJob("Kľúč", "plan.txt", "plan.txt", observer), JR_DONE);
    EXPECT_TRUE(FileHolds("koD_plan.txt", *limited)) << "the same bytes as with two threads";
}

// Another program holds a write lease on the source, as a file server does
// for a client's oplock, and lets go when the kernel tells it someone wants
// the file: the job waits for it instead of failing at once.
class LeaseHolder {
public:
    // Every end is closed where it is not used, and none reaches a program
    // that a test starts meanwhile.
    explicit LeaseHolder(const char* name) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        if (::pipe2(m_released, O_CLOEXEC) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            m_released[0] = m_released[1] = -1;
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(m_released[0]);
            Hold(name, ready[1]);
        }
        ::close(ready[1]);
        ::close(m_released[1]);
        char answer = 0;
        m_holding = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~LeaseHolder() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_released[0] >= 0) ::close(m_released[0]);
    }
    LeaseHolder(const LeaseHolder&) = delete;
    LeaseHolder& operator=(const LeaseHolder&) = delete;

    bool Holding() const { return m_holding; }
    bool LetGo() const {
        char byte = 0;
        pollfd released{m_released[0], POLLIN, 0};
        return ::poll(&released, 1, 0) == 1 && ::read(m_released[0], &byte, 1) == 1;
    }

private:
    [[noreturn]] void Hold(const char* name, int ready) {
        sigset_t breakSignal;
        sigemptyset(&breakSignal);
        sigaddset(&breakSignal, SIGIO);
        ::sigprocmask(SIG_BLOCK, &breakSignal, nullptr);
        const int fd = ::open(name, O_RDONLY);
        const bool held = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
        (void)!::write(ready, held ? "y" : "n", 1);
        if (!held) ::_exit(1);
        siginfo_t info;
        ::sigwaitinfo(&breakSignal, &info);
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        (void)!::write(m_released[1], "r", 1);
        ::pause();
        ::_exit(0);
    }

    pid_t m_pid = -1;
    int m_released[2] = {-1, -1};
    bool m_holding = false;
};

TEST(HeldSourceJobTest, ASourceUnderALeaseIsReadOnceItsHolderLetsGo) {
    TestFolder folder;
    WriteFileBytes("plan.txt", "held by a file server");
    const LeaseHolder holder("plan.txt");
    if (!holder.Holding()) GTEST_SKIP() << "no lease on this file system, or not for this user (leases need root here)";
    PositionRecorder observer;
    EXPECT_EQ(RunEncryptJob("key", "plan.txt", "plan.txt", observer), JR_DONE);
    EXPECT_TRUE(holder.LetGo()) << "the job read the file without the holder letting go";
    EXPECT_EQ(FolderEntries(), (Entries{"koD_plan.txt", "plan.txt"}));
}

}  // namespace
