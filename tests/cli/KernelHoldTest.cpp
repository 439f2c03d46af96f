// What the user is told at a second stop signal while the kernel holds a
// thread: read from a process's threads and open files, here a stand-in
// for /proc/self with the shapes the kernel gives them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cli/KernelHold.h"

namespace fs = std::filesystem;

namespace {

class FakeProcess {
public:
    FakeProcess() {
        fs::create_directories(m_root / "task");
        fs::create_directories(m_root / "fd");
    }
    ~FakeProcess() { fs::remove_all(m_root); }
    FakeProcess(const FakeProcess&) = delete;
    FakeProcess& operator=(const FakeProcess&) = delete;

    void Thread(const std::string& id, const std::string& stat, const std::string& syscall = "running") const {
        fs::create_directories(m_root / "task" / id);
        std::ofstream(m_root / "task" / id / "stat") << stat;
        std::ofstream(m_root / "task" / id / "syscall") << syscall;
    }
    void Open(const std::string& fd, const std::string& target) const {
        fs::create_symlink(target, m_root / "fd" / fd);
    }
    std::string Root() const { return m_root.string(); }

private:
    fs::path m_root = fs::temp_directory_path() / ("kernel-hold-" + std::to_string(::getpid()));
};

std::string Plain(const std::string& name) {
    return name;
}

std::string InCall(long number) {
    return std::to_string(number) + " 0x3 0x7f0000 0x80000 0x0 0x0 0x0 0x7ffd 0x7f01";
}

// Held: a wait no signal ends, or a wait inside a call on a file system;
// a thread that waits for a lock or a signal holds nothing. A thread's name
// may hold ") D": only the state after the last ')' counts.
TEST(KernelHoldTest, AThreadWaitingOnTheFileSystemHoldsTheProcess) {
    struct Thread {
        std::string stat;
        std::string syscall;
    };
    const struct {
        const char* what;
        std::vector<Thread> threads;
        bool held;
    } cases[] = {
        {"running, waiting for a lock and for a signal",
         {{"10 (zenfil-cli) R 1 10", "running"},
          {"11 (zenfil-cli) S 1 10", InCall(SYS_futex)},
          {"12 (zenfil-cli) S 1 10", InCall(SYS_rt_sigtimedwait)}},
         false},
        {"a wait no signal ends",
         {{"10 (zenfil-cli) S 1 10", InCall(SYS_futex)}, {"11 (zenfil-cli) D 1 10", InCall(SYS_fsync)}},
         true},
        {"a FUSE daemon's answer awaited in a write", {{"11 (zenfil-cli) S 1 10", InCall(SYS_write)}}, true},
        {"a lease awaited in an open", {{"11 (zenfil-cli) S 1 10", InCall(SYS_openat)}}, true},
        {"a name that looks like the state", {{"10 (x) D) S 1 10", "running"}}, false},
        {"a name with a space, held", {{"10 (a b) D 1 10", "running"}}, true},
        {"a line cut short", {{"10 (zenfil-cli)", InCall(SYS_write)}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FakeProcess process;
        for (std::size_t i = 0; i < c.threads.size(); ++i) {
            process.Thread(std::to_string(10 + i), c.threads[i].stat, c.threads[i].syscall);
        }
        EXPECT_EQ(LookAtKernelHold(process.Root()).threadHeld, c.held);
    }
}

// What stays is a hidden temporary under its name; an unnamed one and one
// already removed go with the process.
TEST(KernelHoldTest, TheHiddenTemporariesStillNamedAreWhatMayStay) {
    const FakeProcess process;
    process.Thread("10", "10 (zenfil-cli) D 1 10");
    process.Open("3", "/media/stick/.zenfil-Ab12Cd");
    process.Open("4", "/media/stick/#1234 (deleted)");
    process.Open("5", "/media/stick/.zenfil-Gone12 (deleted)");
    process.Open("6", "/home/user/notes.txt");
    process.Open("7", "/media/stick/.zenfil-Xy34Zw");
    KernelHold hold = LookAtKernelHold(process.Root());
    std::sort(hold.temporaries.begin(), hold.temporaries.end());
    EXPECT_EQ(hold.temporaries,
              (std::vector<std::string>{"/media/stick/.zenfil-Ab12Cd", "/media/stick/.zenfil-Xy34Zw"}));

    const std::vector<std::string> notice = KernelHoldNotice(hold, g_causeTextEnglish, Plain);
    ASSERT_EQ(notice.size(), 3u);
    EXPECT_EQ(notice[0], "The file system has not answered yet: the program ends as soon as it does.");
    EXPECT_EQ(notice[1],
              "An unfinished temporary file may stay behind: /media/stick/.zenfil-Ab12Cd. Delete it once the medium "
              "answers again.");
    hold.threadHeld = false;
    EXPECT_TRUE(KernelHoldNotice(hold, g_causeTextEnglish, Plain).empty())
        << "a process that ends at once says nothing";
}

// This process itself: the look reads /proc without asking any file system
// and finds what this test holds open.
TEST(KernelHoldTest, ThisProcessShowsItsOwnHiddenTemporary) {
    const fs::path temporary = fs::temp_directory_path() / (".zenfil-T" + std::to_string(::getpid()));
    const int fd = ::open(temporary.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const KernelHold hold = LookAtKernelHold();
    ::close(fd);
    fs::remove(temporary);
    EXPECT_FALSE(hold.threadHeld);
    EXPECT_EQ(hold.temporaries, std::vector<std::string>{temporary.string()});
}

}  // namespace
