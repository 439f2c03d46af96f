// The output's access where the file system keeps none of a file's own: the
// calls that would give it are refused, and what the file system shows for
// the new file decides. No such file system is at hand here, so the calls
// are stood in for; the file itself is real.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cipher/FileDescriptor.h"
#include "cipher/OutputAccess.h"
#include "tests/cipher/TestFolder.h"

namespace {

constexpr gid_t kSourceGroup = 4321;
constexpr gid_t kOtherGroup = 1234;
constexpr uid_t kSourceOwner = 2468;

struct stat Shown(mode_t bits, gid_t group, uid_t owner = ::geteuid()) {
    struct stat status {};
    status.st_mode = S_IFREG | bits;
    status.st_gid = group;
    status.st_uid = owner;
    return status;
}

TEST(OutputAccessTest, AFileIsNoWiderWhenNobodyTheSourceKeepsOutGetsIn) {
    const struct {
        const char* what;
        mode_t source;
        struct stat shown;
        bool noWider;
    } cases[] = {
        {"the same bits and group", 0640, Shown(0640, kSourceGroup), true},
        {"fewer bits", 0644, Shown(0600, kOtherGroup), true},
        {"the running user's own bits do not count", 0400, Shown(0700, kSourceGroup), true},
        {"others may read", 0600, Shown(0604, kSourceGroup), false},
        {"others may run it", 0644, Shown(0645, kSourceGroup), false},
        {"the group may write", 0640, Shown(0660, kSourceGroup), false},
        {"another group may read what the source's others could", 0644, Shown(0644, kOtherGroup), true},
        {"another group may read what only the source's group could", 0640, Shown(0640, kOtherGroup), false},
        {"another owner with the source owner's bits", 0600, Shown(0600, kSourceGroup, kSourceOwner), true},
        {"another owner who was among the source's others", 0600, Shown(0600, kSourceGroup, kSourceOwner + 1), false},
    };
    for (const auto& c : cases) {
        const OutputAccess access{c.source, kSourceGroup, kSourceOwner};
        EXPECT_EQ(NoWiderThanSource(c.shown, access), c.noWider) << c.what;
    }
}

// A stick that keeps no mode shows every file, the source too, with the
// mount's bits: an output there is as open as its source, however the
// user's umask would have narrowed it on a disk that keeps modes.
TEST(OutputAccessTest, WhereNoModeIsKeptTheSourcesOwnBitsDecideNotTheUmask) {
    const OutputAccess umasked{0755, kSourceGroup, kSourceOwner, 0777};
    EXPECT_TRUE(NoWiderThanSource(Shown(0777, kSourceGroup), umasked)) << "the bits the source shows itself";
    const OutputAccess narrowSource{0755, kSourceGroup, kSourceOwner, 0755};
    EXPECT_FALSE(NoWiderThanSource(Shown(0777, kSourceGroup), narrowSource)) << "wider than the source";
}

// What the stand-in file system answers, and what it shows for a file.
struct FileSystemAnswers {
    int groupError = 0;  // 0: the call succeeds
    int modeError = 0;
    int statusError = 0;
    mode_t shownBits = 0600;
    gid_t shownGroup = kOtherGroup;
    int statusCalls = 0;
};
FileSystemAnswers g_answers;

int RefuseOrPass(int error) {
    if (error == 0) return 0;
    errno = error;
    return -1;
}

const AccessCalls kStandIn{
    [](int, gid_t) { return RefuseOrPass(g_answers.groupError); },
    [](int, mode_t) { return RefuseOrPass(g_answers.modeError); },
    [](int, struct stat* status) {
        ++g_answers.statusCalls;
        *status = Shown(g_answers.shownBits, g_answers.shownGroup);
        return RefuseOrPass(g_answers.statusError);
    },
};

TEST(OutputAccessTest, ARefusedCallLeavesTheDecisionToWhatTheFileSystemShows) {
    TestFolder folder;
    const FileDescriptor file(::open("new", O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    ASSERT_TRUE(file.IsOpen());
    const struct {
        const char* what;
        FileSystemAnswers answers;
        mode_t source;
        AccessGiven expected;
    } cases[] = {
        {"a share: no chown, no chmod, the file private", {ENOSYS, EOPNOTSUPP, 0, 0600}, 0644, AccessGiven::Kept},
        {"a share that shows the file to everyone", {ENOSYS, EOPNOTSUPP, 0, 0644}, 0600, AccessGiven::WouldWiden},
        {"a FAT stick whose masks make every file 0755", {EPERM, EPERM, 0, 0755}, 0755, AccessGiven::Kept},
        {"a FAT stick whose masks cannot hold a private file", {EPERM, EPERM, 0, 0755}, 0700, AccessGiven::WouldWiden},
        {"a refused chown with the file's group holding more", {EINVAL, 0, 0, 0660}, 0600, AccessGiven::WouldWiden},
        {"a mode refused for another reason", {0, EIO, 0, 0600}, 0600, AccessGiven::Failed},
        {"a file system that cannot even show the file", {ENOSYS, ENOSYS, EIO, 0600}, 0600, AccessGiven::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_answers = c.answers;
        errno = 0;
        EXPECT_EQ(GiveAccess(file.Get(), {c.source, kSourceGroup, ::geteuid()}, kStandIn), c.expected);
        const int error = errno;
        if (c.expected == AccessGiven::Failed) {
            EXPECT_EQ(error, EIO) << "the call's own error is kept";
        }
    }
}

TEST(OutputAccessTest, AFileSystemThatTakesTheAccessIsNotAsked) {
    TestFolder folder;
    const FileDescriptor file(::open("new", O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    ASSERT_TRUE(file.IsOpen());
    g_answers = {0, 0, 0, 0777};
    EXPECT_EQ(GiveAccess(file.Get(), {0600, kSourceGroup, ::geteuid()}, kStandIn), AccessGiven::Kept);
    EXPECT_EQ(g_answers.statusCalls, 0) << "bits the file system took are the file's";
}

// The group rule on a real file system, by a user outside the source's
// group: the kernel refuses to give the file that group, and then the
// group the file has instead must get none of the group's bits (0640 would
// let the user's own group read what the source's group alone could). A
// process of its own, so that it holds as root too: there the child gives
// up root first, and a user's test runs it as it is.
TEST(OutputAccessTest, AGroupTheUserIsNotInGetsNoBitsThroughTheUsersGroup) {
    TestFolder folder;
    const FileDescriptor file(::open("new", O_CREAT | O_RDWR | O_CLOEXEC, 0600));
    ASSERT_TRUE(file.IsOpen());
    const uid_t user = RunningAsRoot() ? JobUser() : ::geteuid();
    const gid_t group = RunningAsRoot() ? JobGroup() : ::getegid();
    ASSERT_EQ(::fchown(file.Get(), user, group), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (RunningAsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)) {
            ::_exit(2);
        }
        gid_t groups[NGROUPS_MAX];
        const int count = ::getgroups(NGROUPS_MAX, groups);
        if (count < 0 || std::find(groups, groups + count, kSourceGroup) != groups + count) ::_exit(3);
        ::_exit(GiveAccess(file.Get(), {0640, kSourceGroup, user}) == AccessGiven::Kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "the test user is in the group " << kSourceGroup;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the access was not given";
    struct stat given {};
    ASSERT_EQ(::fstat(file.Get(), &given), 0);
    EXPECT_EQ(given.st_gid, group) << "the user's own group, the kernel refused the source's";
    EXPECT_EQ(given.st_mode & 07777, 0600u) << "the group gets none of the source group's bits";
}

}  // namespace
