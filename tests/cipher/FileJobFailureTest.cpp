#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "cipher/FileJob.h"
#include "tests/cipher/JobRecorder.h"
#include "tests/cipher/TestFolder.h"

namespace {

using Entries = std::vector<std::string>;

const std::string kOlderOutput = "an older output, longer than the new one will be";

// A source, and an older output that a failed job must leave as it was.
class FileJobFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes("plan.txt", source);
        WriteFileBytes("koD_plan.txt", kOlderOutput);
    }

    JobOutcome Encrypt(IJobObserver& observer) { return RunEncryptJob("key", "plan.txt", "plan.txt", observer); }

    void ExpectNothingChanged(const Entries& before) {
        EXPECT_EQ(FolderEntries(), before) << "no new file, no temporary file left";
        EXPECT_TRUE(FileHolds("plan.txt", source)) << "the source";
        EXPECT_TRUE(FileHolds("koD_plan.txt", kOlderOutput)) << "the older output";
    }

    TestFolder folder;
    std::string source = RandomBytes(19 * FileJobBlockSize / 2, 1);
};

TEST_F(FileJobFailureTest, SourceThatCannotBeReadOpensNothing) {
    ASSERT_EQ(::unlink("koD_plan.txt"), 0);
    MakeFolder("folder.txt");
    for (const char* name : {"missing.txt", "folder.txt"}) {
        PositionRecorder observer;
        EXPECT_EQ(RunEncryptJob("key", name, name, observer), JR_INPUT_OPEN_FAILED) << name;
        EXPECT_EQ(observer.started, 0);
    }
    EXPECT_EQ(FolderEntries(), (Entries{"folder.txt", "plan.txt"}));
}

TEST_F(FileJobFailureTest, UnreadableSourceOpensNothing) {
    ASSERT_EQ(::chmod("plan.txt", 0), 0);
    const Entries before = FolderEntries();
    const auto child = RunJobInChild([] {}, [this](IJobObserver& observer) { return Encrypt(observer); });
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->result, JR_INPUT_OPEN_FAILED);
    EXPECT_FALSE(child->started);
    EXPECT_EQ(FolderEntries(), before);
}

TEST_F(FileJobFailureTest, ReadOnlyOutputIsLeftAlone) {
    ASSERT_EQ(::chmod("koD_plan.txt", 0444), 0);
    const Entries before = FolderEntries();
    const auto child = RunJobInChild([] {}, [this](IJobObserver& observer) { return Encrypt(observer); });
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->result, JR_OUTPUT_OPEN_FAILED);
    EXPECT_EQ(child->error, EACCES) << "the user is told why";
    EXPECT_FALSE(child->started);
    ExpectNothingChanged(before);
}

TEST_F(FileJobFailureTest, FolderWithoutWritePermissionTakesNoOutput) {
    MakeFolder("locked");
    WriteFileBytes("locked/koD_plan.txt", "sealed");
    ASSERT_EQ(::chmod("locked", 0555), 0);
    const auto child =
        RunJobInChild([] { ASSERT_EQ(::chdir("locked"), 0); },
                      [](IJobObserver& observer) { return RunEncryptJob("key", "../plan.txt", "plan.txt", observer); });
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->result, JR_OUTPUT_OPEN_FAILED);
    EXPECT_EQ(child->error, EACCES);
    EXPECT_FALSE(child->started);
    EXPECT_EQ(FolderEntries("locked"), Entries{"koD_plan.txt"});
    EXPECT_TRUE(FileHolds("locked/koD_plan.txt", "sealed"));
}

// In a sticky folder such as /tmp another user's entry may be writable yet
// not replaceable: refused before the work, not at the rename, and for what
// it is (their file at the name), not as a folder closed to the user.
TEST_F(FileJobFailureTest, AnotherUsersOutputInAStickyFolderIsLeftAlone) {
    if (!RunningAsRoot()) {
        GTEST_SKIP() << "making a file of another user needs root";
    }
    MakeFolder("shared");
    WriteFileBytes("shared/koD_plan.txt", "theirs");
    ASSERT_EQ(::chmod("shared/koD_plan.txt", 0666), 0);
    ASSERT_EQ(::lchown("shared/koD_plan.txt", 0, 0), 0);
    ASSERT_EQ(::lchown("shared", 0, 0), 0);
    ASSERT_EQ(::chmod("shared", 01777), 0);
    const auto child =
        RunJobInChild([] { ASSERT_EQ(::chdir("shared"), 0); },
                      [](IJobObserver& observer) { return RunEncryptJob("key", "../plan.txt", "plan.txt", observer); });
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->result, JR_OUTPUT_OPEN_FAILED);
    EXPECT_EQ(child->refusal, Refusal::OthersFileAtName);
    EXPECT_FALSE(child->started);
    EXPECT_EQ(FolderEntries("shared"), Entries{"koD_plan.txt"});
    EXPECT_TRUE(FileHolds("shared/koD_plan.txt", "theirs"));
}

// Beyond the size limit a write fails with EFBIG, as it would on a full disk;
// root is bound by the limit too. The process keeps the signal's default,
// which would end it: the job itself must not let the limit kill it.
// The process's own file size limit (ulimit -f) is known before the first
// byte: the job is refused then, instead of failing mid-write, and no signal
// ends the process.
TEST_F(FileJobFailureTest, AFileSizeLimitRefusesTheJobAndKeepsTheOlderOutput) {
    // A small file is written on the calling thread, a large one on a
    // writer thread of its own.
    for (const std::size_t size : {FileJobBlockSize / 2, 9 * FileJobBlockSize}) {
        SCOPED_TRACE(size);
        source = RandomBytes(size, 3);
        WriteFileBytes("plan.txt", source);
        const Entries before = FolderEntries();
        const auto child = RunJobInChild(
            [] {
                ::signal(SIGXFSZ, SIG_DFL);
                const rlimit limit{FileJobBlockSize / 4, RLIM_INFINITY};
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
            },
            [this](IJobObserver& observer) { return Encrypt(observer); });
        ASSERT_TRUE(child.has_value()) << "the job's process was ended by the limit";
        EXPECT_EQ(child->result, JR_OUTPUT_OPEN_FAILED);
        EXPECT_EQ(child->refusal, Refusal::ProcessFileLimit);
        EXPECT_FALSE(child->started);
        ExpectNothingChanged(before);
    }
}

// The source loses most of its second block while the first is in work.
TEST_F(FileJobFailureTest, SourceShrinkingUnderTheJobIsAFailure) {
    struct Truncator : RunRecorder {
        void OnJobProgressRun(int, std::uint64_t) override {
            if (runs.empty()) {
                ASSERT_EQ(::truncate("plan.txt", FileJobBlockSize + 10), 0);
            }
            runs.emplace_back(0, 0);
        }
    } observer;
    const Entries before = FolderEntries();
    const JobOutcome outcome = Encrypt(observer);
    EXPECT_EQ(outcome, JR_IO_FAILED);
    EXPECT_EQ(outcome.error, 0) << "an early end of the source is no system error";
    EXPECT_EQ(observer.started, 1);
    EXPECT_EQ(FolderEntries(), before);
    EXPECT_TRUE(FileHolds("koD_plan.txt", kOlderOutput));
}

TEST_F(FileJobFailureTest, NameLeadingToTheSourceIsRefused) {
    struct Case {
        const char* what;
        int (*make)(const char* target, const char* name);
    };
    const Case cases[] = {{"symbolic link", ::symlink}, {"hard link", ::link}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::unlink("koD_plan.txt"), 0);
        ASSERT_EQ(c.make("plan.txt", "koD_plan.txt"), 0);
        PositionRecorder observer;
        EXPECT_EQ(Encrypt(observer), JR_OUTPUT_OPEN_FAILED);
        EXPECT_EQ(observer.started, 0);
        EXPECT_TRUE(FileHolds("plan.txt", source));
        EXPECT_EQ(FolderEntries(), (Entries{"koD_plan.txt", "plan.txt"}));
    }
}

TEST_F(FileJobFailureTest, FolderAtTheOutputNameIsRefused) {
    ASSERT_EQ(::unlink("koD_plan.txt"), 0);
    MakeFolder("koD_plan.txt");
    PositionRecorder observer;
    EXPECT_EQ(Encrypt(observer), JR_OUTPUT_OPEN_FAILED);
    EXPECT_EQ(FolderEntries(), (Entries{"koD_plan.txt", "plan.txt"}));
}

TEST_F(FileJobFailureTest, LinkAtTheOutputNameIsReplacedNotWrittenThrough) {
    ASSERT_EQ(::unlink("koD_plan.txt"), 0);
    WriteFileBytes("other.txt", "someone else's file");
    ASSERT_EQ(::symlink("other.txt", "koD_plan.txt"), 0);
    PositionRecorder observer;
    ASSERT_EQ(Encrypt(observer), JR_DONE);
    struct stat status {};
    ASSERT_EQ(::lstat("koD_plan.txt", &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_TRUE(FileHolds("other.txt", "someone else's file"));
}

TEST_F(FileJobFailureTest, OlderLongerOutputLeavesNoTail) {
    WriteFileBytes("plan.txt", "tiny");
    PositionRecorder observer;
    ASSERT_EQ(Encrypt(observer), JR_DONE);
    const std::optional<std::string> output = ReadFileBytes("koD_plan.txt");
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(output->size(), 4u) << "nothing of the older output may remain";
}

// The source's bits less the user's umask. Each job runs in a child that
// sets the umask first: the program reads it once per process, and the
// table must not depend on the umask the tests were started with. The
// umask cases catch a lost umask without root, beside the group cases of
// FileJobSafetyTest that need it.
TEST_F(FileJobFailureTest, OutputTakesTheSourcePermissionBits) {
    const struct {
        mode_t source;
        mode_t umask;
        mode_t output;
    } cases[] = {
        {0600, 0, 0600},   {0640, 0, 0640},   {0444, 0, 0444},   {0755, 0, 0755},   {04755, 0, 0755},
        {0666, 077, 0600}, {0666, 022, 0644}, {0750, 027, 0750}, {0664, 002, 0664}, {0640, 0137, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "source " << std::oct << c.source << " umask " << c.umask);
        ASSERT_EQ(::chmod("plan.txt", c.source), 0);
        ASSERT_EQ(::unlink("koD_plan.txt"), 0);
        const mode_t umask = c.umask;
        const std::optional<ChildJob> child = RunJobInChild(
            [umask] { ::umask(umask); },
            [](IJobObserver& observer) { return RunEncryptJob("key", "plan.txt", "plan.txt", observer); });
        ASSERT_TRUE(child.has_value());
        ASSERT_EQ(child->result, JR_DONE);
        struct stat status {};
        ASSERT_EQ(::stat("koD_plan.txt", &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.output);
    }
}

}  // namespace
