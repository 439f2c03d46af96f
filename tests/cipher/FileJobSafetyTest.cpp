// What a job leaves on disk when it is stopped, killed, or run for a user
// outside the source's group.

#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <stop_token>

#include "AtomicOutputFile.h"  // cipher/posix or cipher/windows
#include "cipher/FileDescriptor.h"
#include "cipher/FileJob.h"
#include "tests/cipher/JobRecorder.h"
#include "tests/cipher/TestFolder.h"

namespace {

using Entries = std::vector<std::string>;

const std::string kOlderOutput = "an older output";

class FileJobSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes("plan.txt", source);
        WriteFileBytes("koD_plan.txt", kOlderOutput);
    }

    void ExpectNothingChanged(const Entries& before) {
        EXPECT_EQ(FolderEntries(), before) << "no new file, no temporary file left";
        EXPECT_TRUE(FileHolds("plan.txt", source)) << "the source";
        EXPECT_TRUE(FileHolds("koD_plan.txt", kOlderOutput)) << "the older output";
    }

    TestFolder folder;
    std::string source = RandomBytes(9 * FileJobBlockSize + 5, 7);
};

// Asks for the stop while the given run is reported, as a window does from
// another thread while the job works.
struct StopAtRun : RunRecorder {
    std::stop_source stop;
    std::size_t stopAt = 0;
    void OnJobProgressRun(int position, std::uint64_t count) override {
        if (runs.size() == stopAt) stop.request_stop();
        RunRecorder::OnJobProgressRun(position, count);
    }
};

TEST_F(FileJobSafetyTest, StopEndsTheJobAndLeavesNothing) {
    const Entries before = FolderEntries();
    for (const std::size_t stopAt : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(stopAt);
        StopAtRun observer;
        observer.stopAt = stopAt;
        EXPECT_EQ(RunEncryptJob("key", "plan.txt", "plan.txt", observer, observer.stop.get_token()), JR_STOPPED);
        EXPECT_EQ(observer.started, 1);
        ExpectNothingChanged(before);
    }
}

TEST_F(FileJobSafetyTest, ChecksStillDecideWhenTheStopCameFirst) {
    std::stop_source stop;
    stop.request_stop();
    RunRecorder observer;
    EXPECT_EQ(RunEncryptJob("ke", "plan.txt", "plan.txt", observer, stop.get_token()), JR_KEY_TOO_SHORT);
    EXPECT_EQ(RunDecryptJob("key", "plan.txt", observer, stop.get_token()), JR_NO_PREFIX);
    EXPECT_EQ(RunEncryptJob("key", "missing.txt", "missing.txt", observer, stop.get_token()), JR_INPUT_OPEN_FAILED);
    EXPECT_EQ(observer.started, 0);
}

bool FolderTakesUnnamedFiles() {
    FileDescriptor probe(::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    return probe.IsOpen();
}

// The bytes the job's output file holds so far, found among the open files
// of this process as the one open for writing in the current folder.
std::uint64_t BytesInTheOutput() {
    const std::string folder = std::filesystem::current_path().string() + "/";
    for (int fd = 3; fd < 1024; ++fd) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) != O_WRONLY) continue;
        std::error_code error;
        const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
        struct stat status {};
        if (!error && target.starts_with(folder) && ::fstat(fd, &status) == 0) {
            return static_cast<std::uint64_t>(status.st_size);
        }
    }
    return 0;
}

// The child, once it reports its third block and the writer has put a whole
// block into the output, says so through a pipe and waits there to be
// killed: the output holds bytes that must never show under any name.
TEST_F(FileJobSafetyTest, JobKilledOutrightLeavesNothing) {
    if (!FolderTakesUnnamedFiles())
        GTEST_SKIP() << "this file system takes no unnamed files; the fallback's named file stays after a kill";
    const Entries before = FolderEntries();
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        struct SignalAndWait : RunRecorder {
            int fd = -1;
            std::uint64_t reported = 0;
            void OnJobProgressRun(int position, std::uint64_t count) override {
                if (reported >= 2 * FileJobBlockSize) {
                    // Bounded, so that a writer that never writes fails the
                    // test instead of holding it.
                    for (int wait = 0; wait < 30000 && BytesInTheOutput() < FileJobBlockSize; ++wait) ::usleep(1000);
                    const char ready = BytesInTheOutput() >= FileJobBlockSize ? 'r' : 'n';
                    if (::write(fd, &ready, 1) != 1) ::_exit(1);
                    for (;;) ::pause();
                }
                reported += count;
                RunRecorder::OnJobProgressRun(position, count);
            }
        } observer;
        observer.fd = pipeFds[1];
        RunEncryptJob("key", "plan.txt", "plan.txt", observer);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    char ready = 0;
    ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1);
    ::kill(child, SIGKILL);
    EXPECT_EQ(ready, 'r') << "the writer put no block into the output";
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_TRUE(WIFSIGNALED(status));
    ExpectNothingChanged(before);
}

// Run as the job user with one supplementary group and the given umask: a
// source of that group gives an output of that group; a source of a group
// the user is not in gives an output that its group cannot use at all; the
// umask takes away what it takes from any new file; and a file handed over
// by another user gives nobody but the user the right to change the copy.
TEST_F(FileJobSafetyTest, OutputIsNeverOpenToMorePeopleThanTheSource) {
    if (!RunningAsRoot()) GTEST_SKIP() << "giving a file another group or owner needs root";
    constexpr gid_t kMemberGroup = 4242;
    constexpr gid_t kOtherGroup = 4343;
    constexpr uid_t kOtherUser = 4545;
    const struct Case {
        uid_t sourceOwner;
        gid_t sourceGroup;
        mode_t sourceMode;
        mode_t umask;
        gid_t outputGroup;
        mode_t outputMode;
    } cases[] = {
        {JobUser(), kMemberGroup, 0640, 0, kMemberGroup, 0640},
        {JobUser(), kMemberGroup, 0664, 0, kMemberGroup, 0664},
        {JobUser(), kOtherGroup, 0640, 0, JobGroup(), 0600},
        {JobUser(), kOtherGroup, 0660, 0, JobGroup(), 0600},
        {JobUser(), kOtherGroup, 0604, 0, JobGroup(), 0604},
        {JobUser(), kMemberGroup, 0666, 0077, kMemberGroup, 0600},
        {JobUser(), kMemberGroup, 0666, 0022, kMemberGroup, 0644},
        {JobUser(), kMemberGroup, 0750, 0027, kMemberGroup, 0750},
        {kOtherUser, kMemberGroup, 0666, 0, kMemberGroup, 0644},
        {kOtherUser, kMemberGroup, 0666, 0002, kMemberGroup, 0644},
        {kOtherUser, kOtherGroup, 0666, 0, JobGroup(), 0604},
        {kOtherUser, kMemberGroup, 0777, 0077, kMemberGroup, 0700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "source owner " << c.sourceOwner << " group " << c.sourceGroup << " mode "
                                          << std::oct << c.sourceMode << " umask " << c.umask);
        ASSERT_EQ(::unlink("koD_plan.txt"), 0);
        ASSERT_EQ(::chown("plan.txt", c.sourceOwner, c.sourceGroup), 0);
        ASSERT_EQ(::chmod("plan.txt", c.sourceMode), 0);
        const mode_t umask = c.umask;
        const auto child =
            RunJobInChild([umask] { ::umask(umask); },
                          [](IJobObserver& observer) { return RunEncryptJob("key", "plan.txt", "plan.txt", observer); },
                          {kMemberGroup});
        ASSERT_TRUE(child.has_value());
        ASSERT_EQ(child->result, JR_DONE);
        struct stat output {};
        ASSERT_EQ(::stat("koD_plan.txt", &output), 0);
        EXPECT_EQ(output.st_uid, JobUser());
        EXPECT_EQ(output.st_gid, c.outputGroup);
        EXPECT_EQ(output.st_mode & 07777, c.outputMode);
    }
}

// The folder's file system refuses unnamed files from here on, as many
// network and user-space ones do: the job falls back to a named temporary.
void RefuseUnnamedFiles() {
    constexpr std::uint32_t kUnnamedBit = O_TMPFILE & ~O_DIRECTORY;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kUnnamedBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) != 0) {
        ::_exit(126);
    }
}

// Whether another user (a process of its own) may open the file for reading.
bool AnotherUserMayRead(const std::string& name) {
    constexpr uid_t kOtherUser = 4545;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
            ::_exit(2);
        }
        ::_exit(::open(name.c_str(), O_RDONLY | O_NONBLOCK) >= 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The job stops at its second block, with part of the output written under
// the hidden name; the test looks at that file from outside, then lets the
// job go on to the end.
TEST_F(FileJobSafetyTest, ANamedTemporaryStaysTheUsersAloneUntilItHasItsName) {
    if (!RunningAsRoot()) GTEST_SKIP() << "another user to try the temporary needs root";
    ASSERT_EQ(::chmod(".", 0755), 0) << "a folder others may look into, so that only the file's bits decide";
    ASSERT_EQ(::chmod("plan.txt", 0644), 0);
    ASSERT_EQ(::unlink("koD_plan.txt"), 0);
    int paused[2];
    int resume[2];
    ASSERT_EQ(::pipe(paused), 0);
    ASSERT_EQ(::pipe(resume), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        RefuseUnnamedFiles();
        // The final bits the test expects are the source's under the usual
        // umask, whatever umask the tests were started with.
        ::umask(022);
        if (::setgid(JobGroup()) != 0 || ::setuid(JobUser()) != 0) ::_exit(127);
        struct PauseOnce : RunRecorder {
            int pausedFd = -1;
            int resumeFd = -1;
            void OnJobProgressRun(int position, std::uint64_t count) override {
                if (runs.size() == 2) {
                    char signal = 'p';
                    if (::write(pausedFd, &signal, 1) != 1 || ::read(resumeFd, &signal, 1) != 1) ::_exit(125);
                }
                RunRecorder::OnJobProgressRun(position, count);
            }
        } observer;
        observer.pausedFd = paused[1];
        observer.resumeFd = resume[0];
        ::_exit(static_cast<int>(RunEncryptJob("key", "plan.txt", "plan.txt", observer).result));
    }
    ASSERT_GT(child, 0);
    char signal = 0;
    ASSERT_EQ(::read(paused[0], &signal, 1), 1);
    const Entries midway = FolderEntries();
    std::string temporary;
    for (const std::string& name : midway) {
        if (name.starts_with(".zenfil-")) temporary = name;
    }
    struct stat status {};
    const bool seen = !temporary.empty() && ::stat(temporary.c_str(), &status) == 0;
    const bool readable = seen && AnotherUserMayRead(temporary);
    ASSERT_EQ(::write(resume[1], &signal, 1), 1);
    int exit = 0;
    ASSERT_EQ(::waitpid(child, &exit, 0), child);
    for (const int fd : {paused[0], paused[1], resume[0], resume[1]}) ::close(fd);

    ASSERT_TRUE(seen) << "no hidden temporary midway; the folder held " << ::testing::PrintToString(midway);
    EXPECT_EQ(status.st_mode & 07777, 0600);
    EXPECT_FALSE(readable) << "another user could read the partial output";
    ASSERT_TRUE(WIFEXITED(exit));
    EXPECT_EQ(WEXITSTATUS(exit), JR_DONE);
    ASSERT_EQ(::stat("koD_plan.txt", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644) << "the final bits, once named";
    EXPECT_TRUE(AnotherUserMayRead("koD_plan.txt"));
    EXPECT_EQ(FolderEntries(), (Entries{"koD_plan.txt", "plan.txt"}));
}

// Both kinds of temporary file keep the same promises; the named one is what
// file systems without unnamed files get.
TEST(AtomicOutputFileTest, EachKindReplacesOnPublishAndLeavesNothingOtherwise) {
    for (const TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
        SCOPED_TRACE(kind == TemporaryKind::Unnamed ? "unnamed" : "named");
        TestFolder folder;
        const std::uint8_t bytes[] = {1, 2, 3};
        for (const bool older : {false, true}) {
            SCOPED_TRACE(older ? "over an older file" : "under a free name");
            if (older) WriteFileBytes("out", "older and longer");
            {
                std::optional<AtomicOutputFile> abandoned = AtomicOutputFile::Create("out", {0600, ::getegid()}, kind);
                ASSERT_TRUE(abandoned.has_value());
                ASSERT_TRUE(abandoned->Write(bytes, sizeof bytes));
            }
            EXPECT_EQ(FolderEntries(), older ? Entries{"out"} : Entries{});
            std::optional<AtomicOutputFile> file = AtomicOutputFile::Create("out", {0640, ::getegid()}, kind);
            ASSERT_TRUE(file.has_value());
            ASSERT_TRUE(file->Write(bytes, sizeof bytes));
            ASSERT_TRUE(file->Flush() && file->Publish());
            EXPECT_EQ(FolderEntries(), Entries{"out"});
            EXPECT_TRUE(FileHolds("out", std::string("\1\2\3")));
            struct stat published {};
            ASSERT_EQ(::stat("out", &published), 0);
            EXPECT_EQ(published.st_mode & 07777, 0640u) << "the bits it was created with";
            EXPECT_EQ(published.st_gid, ::getegid());
            ASSERT_EQ(::unlink("out"), 0);
        }
    }
}

// A folder that no longer lets the temporary go, as a share that went away
// mid-job: the name that stays is told, in full, so the user can find it.
TEST(AtomicOutputFileTest, ATemporaryThatCannotBeRemovedIsNamedInFull) {
    TestFolder folder;
    MakeFolder("share");
    const std::string share = folder.Path() + "/share";
    const auto child =
        RunJobInChild([] { ASSERT_EQ(::chdir("share"), 0); },
                      [&share](IJobObserver&) -> JobOutcome {
                          std::optional<AtomicOutputFile> file =
                              AtomicOutputFile::Create("out", {0600, ::getegid(), ::geteuid()}, TemporaryKind::Named);
                          if (!file) return JR_OUTPUT_OPEN_FAILED;
                          if (::chmod(".", 0555) != 0) return JR_INPUT_OPEN_FAILED;
                          const std::string left = file->Discard();
                          const bool named = left.starts_with(share + "/.zenfil-") && ::access(left.c_str(), F_OK) == 0;
                          return named ? JR_DONE : JR_IO_FAILED;
                      });
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->result, JR_DONE) << "the temporary left behind was not named";
    ASSERT_EQ(::chmod("share", 0755), 0);
    EXPECT_EQ(FolderEntries("share").size(), 1u);

    std::optional<AtomicOutputFile> file = AtomicOutputFile::Create("out", {0600, ::getegid()}, TemporaryKind::Named);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->Discard(), "") << "a temporary that went names nothing";
    EXPECT_EQ(FolderEntries(), Entries{"share"});
}

}  // namespace
