// How a job's source is opened: once, as the file the name holds at that
// moment, of a type checked before it is read, and through a link only
// where the user made it, or the folder's owner where that cannot lead into
// the user's files.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "SourceFile.h"  // cipher/posix or cipher/windows
#include "cipher/CipherKey.h"
#include "cipher/FileJob.h"
#include "cipher/KeyedTransform.h"
#include "tests/cipher/JobRecorder.h"
#include "tests/cipher/TestFolder.h"

namespace {

using Entries = std::vector<std::string>;

// A user who is neither the job's user nor root, who owns no file outside
// the test; only the owner number matters to the rule.
constexpr uid_t kOtherUser = 4545;

const std::string kDiary = "dear diary, nobody else reads this";

std::string Enciphered(std::string text) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(text.data());
    KeyedTransform::Enciphering(*CipherKey::FromTypedText("key")).Apply(bytes, bytes, text.size());
    return text;
}

// The attack this guards against: another user may write the shared folder
// (or owns it: a colleague's project folder the team may write) and plants
// a link there to a file in the job user's private folder; the output would
// land in the shared folder, open to the planter.
TEST(SourceFileTest, LinksAreFollowedOnlyWhereTheyCannotLeadAnotherUserIntoTheUsersFiles) {
    if (!RunningAsRoot()) GTEST_SKIP() << "a link that another user owns can only be made as root";
    TestFolder folder;
    MakeFolder("private", 0700);
    WriteFileBytes("private/diary.txt", kDiary, 0644);
    // The same words in a file of root's and in one of the other user's, so
    // that only the owners differ.
    WriteFileBytes("roots.txt", kDiary, 0644);
    ASSERT_EQ(::lchown("roots.txt", 0, 0), 0);
    MakeFolder("shared", 0777);
    WriteFileBytes("shared/theirs.txt", kDiary, 0644);
    ASSERT_EQ(::lchown("shared/theirs.txt", kOtherUser, kOtherUser), 0);
    // A link on the way that another user planted, behind one of the user's own.
    ASSERT_EQ(::symlink("../private/diary.txt", "shared/planted"), 0);
    ASSERT_EQ(::lchown("shared/planted", kOtherUser, kOtherUser), 0);
    const struct Case {
        const char* what;
        uid_t linkOwner;
        uid_t folderOwner;
        const char* target;
        JobResult expected;
    } cases[] = {
        {"planted by another user", kOtherUser, JobUser(), "../private/diary.txt", JR_LINK_REFUSED},
        {"planted by another user, absolute", kOtherUser, JobUser(), "/dev/null", JR_LINK_REFUSED},
        {"the user's own", JobUser(), JobUser(), "../private/diary.txt", JR_DONE},
        {"the folder owner's, into the user's private folder", kOtherUser, kOtherUser, "../private/diary.txt",
         JR_LINK_REFUSED},
        {"the folder owner's, to a file of theirs", kOtherUser, kOtherUser, "theirs.txt", JR_DONE},
        {"the folder owner's, to a file of root's", kOtherUser, kOtherUser, "../roots.txt", JR_DONE},
        {"the user's own, through the folder owner's link into the user's folder", JobUser(), kOtherUser,
         "elsewhere/diary.txt", JR_LINK_REFUSED},
        {"root's, in root's folder", 0, 0, "../private/diary.txt", JR_DONE},
        {"the user's own, to one another user planted", JobUser(), JobUser(), "planted", JR_LINK_REFUSED},
        {"the user's own, through a folder another user planted", JobUser(), JobUser(), "elsewhere/diary.txt",
         JR_LINK_REFUSED},
    };
    ASSERT_EQ(::symlink("../private", "shared/elsewhere"), 0);
    ASSERT_EQ(::lchown("shared/elsewhere", kOtherUser, kOtherUser), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chown("shared", c.folderOwner, JobGroup()), 0);
        ASSERT_EQ(::symlink(c.target, "shared/notes.txt"), 0);
        ASSERT_EQ(::lchown("shared/notes.txt", c.linkOwner, c.linkOwner), 0);
        const Entries before = FolderEntries("shared");
        const auto child = RunJobInChild(
            [] { ASSERT_EQ(::chdir("shared"), 0); },
            [](IJobObserver& observer) { return RunEncryptJob("key", "notes.txt", "notes.txt", observer); });
        ASSERT_TRUE(child.has_value());
        EXPECT_EQ(child->result, c.expected);
        if (c.expected == JR_DONE) {
            EXPECT_TRUE(FileHolds("shared/koD_notes.txt", Enciphered(kDiary)));
            ASSERT_EQ(::unlink("shared/koD_notes.txt"), 0);
        } else {
            EXPECT_FALSE(child->started);
            EXPECT_EQ(FolderEntries("shared"), before) << "nothing written";
        }
        ASSERT_EQ(::unlink("shared/notes.txt"), 0);
    }
}

// Nothing but a regular file is opened for reading: a pipe without a writer
// would hold the job, a terminal could become the program's own.
TEST(SourceFileTest, OnlyARegularFileIsOpened) {
    TestFolder folder;
    ASSERT_EQ(::mkfifo("pipe.txt", 0644), 0);
    ASSERT_EQ(::symlink("/dev/null", "device.txt"), 0);
    MakeFolder("folder.txt");
    for (const char* name : {"pipe.txt", "device.txt", "folder.txt", "missing.txt", "folder.txt/", ""}) {
        SCOPED_TRACE(name);
        const SourceFile source = SourceFile::Open(name);
        EXPECT_FALSE(source.IsOpen());
        EXPECT_EQ(source.Failure(), JR_INPUT_OPEN_FAILED);
    }
    EXPECT_EQ(FolderEntries(), (Entries{"device.txt", "folder.txt", "pipe.txt"}));
}

// The file the caller opened (and checked) is the file the job reads, even
// when its name holds another by the time the job runs; and whatever the
// caller read of it first, the job reads it from its first byte.
TEST(SourceFileTest, TheJobReadsTheFileThatWasOpenedNotWhatTheNameHoldsLater) {
    TestFolder folder;
    const std::string content = RandomBytes(3 * FileJobBlockSize + 11, 3);
    WriteFileBytes("plan.txt", content);
    WriteFileBytes("other.txt", "another file altogether");
    SourceFile source = SourceFile::Open("plan.txt");
    ASSERT_TRUE(source.IsOpen());
    char head[64];
    ASSERT_EQ(::read(source.Get(), head, sizeof head), static_cast<ssize_t>(sizeof head));
    ASSERT_EQ(::rename("other.txt", "plan.txt"), 0);
    RunRecorder observer;
    ASSERT_EQ(RunEncryptJob("key", source, "plan.txt", observer), JR_DONE);
    EXPECT_TRUE(FileHolds("koD_plan.txt", Enciphered(content)));
}

}  // namespace
