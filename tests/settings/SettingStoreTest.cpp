/*
 * Tests SettingStore, which keeps a key's value as a file named value inside one folder under a
 * root; for kKey that folder is root/zenfil. Each test gets its own sandbox from mkdtemp in SetUp,
 * and TearDown deletes it after restoring any directory permissions a test took away. ReadValue
 * repeats the program's read: OpenKey, then QueryValue into a 64-byte buffer filled with
 * kUntouched, so every byte the store writes shows up. SettingStorePermissionTest runs an
 * operation as the user "nobody" in a forked child when the suite runs as root, and gets the
 * answer back through the child's exit status. DefaultRootTest saves HOME and XDG_CONFIG_HOME
 * before each test and restores them afterwards while it checks how the default root is derived
 * from them.
 */
#include "SettingStore.h"  // settings/posix or settings/windows

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/OtherUser.h"

namespace fs = std::filesystem;

namespace {

// Every test uses this key; KeyFolder and ValueFile give the paths where it must land.
constexpr const char* kKey = "SOFTWARE\\ZENFIL";
// Fill byte for the read buffer: any byte still equal to it after a read was not written by
// QueryValue.
constexpr std::uint8_t kUntouched = 0xAA;

class SettingStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in the string's own buffer, which then names the folder it
        // made. The root itself is left uncreated, so each test starts without a configuration
        // folder.
        std::string pattern = (fs::temp_directory_path() / "settingstore.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_sandbox = pattern;
        m_root = m_sandbox / "config";
    }
    void TearDown() override {
        // A test may have taken permissions away; give them back to clean up.
        std::error_code ignored;
        // Because errors go into ignored, TearDown never throws. Mode 0700 gives the owner back
        // access to folders a test locked, so remove_all can descend into them.
        for (const auto& entry : fs::recursive_directory_iterator(m_sandbox, ignored)) {
            if (entry.is_directory(ignored)) ::chmod(entry.path().c_str(), 0700);
        }
        fs::remove_all(m_sandbox, ignored);
    }

    // Each call builds a new store on the same root, so one operation sees what an earlier one did
    // only through the files on disk.
    SettingStore Store() const { return SettingStore(m_root); }
    fs::path KeyFolder() const { return m_root / "zenfil"; }
    fs::path ValueFile() const { return KeyFolder() / "value"; }

    // Writes bytes straight into the value file, without going through SetValue.
    void WriteRawValue(const std::string& bytes) const {
        fs::create_directories(KeyFolder());
        std::ofstream(ValueFile(), std::ios::binary) << bytes;
    }

    // The read as the program makes it: open, query into 64 bytes.
    struct Read {
        // The answer of QueryValue, or false when OpenKey failed.
        bool ok;
        // On input, the buffer's capacity of 64; after a successful read, the bytes written
        // including the terminating zero.
        std::size_t size;
        std::array<std::uint8_t, 64> buffer;
    };
    // When the key does not open, ok stays false and the buffer keeps its fill.
    Read ReadValue() const {
        Read read{false, 64, {}};
        read.buffer.fill(kUntouched);
        const auto key = Store().OpenKey(kKey);
        if (key) read.ok = Store().QueryValue(*key, read.buffer.data(), read.size);
        return read;
    }

    // A failed read must change neither the buffer nor the size.
    static bool Untouched(const Read& read) {
        for (auto byte : read.buffer) {
            if (byte != kUntouched) return false;
        }
        return read.size == 64;
    }

    fs::path m_sandbox;
    fs::path m_root;
};

// Returns the whole file as bytes, or an empty string when the file cannot be opened.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SettingStoreTest, MissingKeyCannotBeOpened) {
    EXPECT_FALSE(Store().OpenKey(kKey)) << "the root folder does not even exist";
    fs::create_directories(m_root);
    EXPECT_FALSE(Store().OpenKey(kKey)) << "the root exists, the key does not";
    EXPECT_FALSE(fs::exists(KeyFolder())) << "opening must not create";
}

// The mask with perms::all keeps only the 0777 bits, so owner_all means mode 0700.
TEST_F(SettingStoreTest, CreatedKeyOpensAndHasNoValue) {
    ASSERT_TRUE(Store().CreateKey(kKey)) << "missing folders above the key are created too";
    EXPECT_TRUE(fs::is_directory(KeyFolder()));
    EXPECT_EQ(fs::status(KeyFolder()).permissions() & fs::perms::all, fs::perms::owner_all)
        << "the setting is private to its user";

    const Read read = ReadValue();
    EXPECT_FALSE(read.ok) << "a key without a value has nothing to read";
    EXPECT_TRUE(Untouched(read));
    EXPECT_TRUE(Store().CreateKey(kKey)) << "creating an existing key opens it";
}

// The mixed-case spelling must reach the same lower-case folder. Each unsafe path uses a parent or
// current-folder step, an empty path or part, a slash, or a leading separator, and all three
// operations must refuse it. The final counts prove nothing else was created beside config or
// zenfil.
TEST_F(SettingStoreTest, KeyPathNamesOneLowerCaseFolderUnderTheRoot) {
    ASSERT_TRUE(Store().SetValue("software\\Zenfil", "eng"));
    EXPECT_EQ(ReadFile(ValueFile()), "eng") << "the same key however it is spelt";

    const char* unsafe[] = {
        "SOFTWARE\\..", "SOFTWARE\\ZENFIL\\..\\..\\x", "", "SOFTWARE\\\\ZENFIL", "SOFTWARE\\a/b", "SOFTWARE\\.",
        "\\ZENFIL"};
    for (const char* path : unsafe) {
        EXPECT_FALSE(Store().SetValue(path, "svk")) << path;
        EXPECT_FALSE(Store().CreateKey(path)) << path;
        EXPECT_FALSE(Store().OpenKey(path)) << path;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(m_sandbox), {}), 1) << "nothing was written beside the root";
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), {}), 1) << "nothing was written beside the key";
}

// A value needs its length plus one for the zero: 63 bytes need exactly 64, while 64 bytes would
// need 65 and are refused. Embedded zero bytes come back unchanged.
TEST_F(SettingStoreTest, ValueReadsBackWithItsZeroWhenItFits) {
    struct Case {
        std::string text;
        bool fits;
    };
    const Case cases[] = {
        {"svk", true},
        {"", true},
        {std::string(63, 'x'), true},  // 63 letters and the zero fill the buffer exactly
        {std::string(64, 'x'), false},
        {std::string("\x00\xFF\x01", 3), true},  // bytes, not necessarily text
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Store().SetValue(kKey, c.text));
        const Read read = ReadValue();
        ASSERT_EQ(read.ok, c.fits) << "length " << c.text.size();
        if (!c.fits) {
            EXPECT_TRUE(Untouched(read)) << "a value too long is not read at all";
            continue;
        }
        EXPECT_EQ(read.size, c.text.size() + 1);
        EXPECT_EQ(std::string(read.buffer.begin(), read.buffer.begin() + c.text.size()), c.text);
        EXPECT_EQ(read.buffer[c.text.size()], 0);
        // Bytes after the terminating zero must keep their fill.
        for (std::size_t i = c.text.size() + 1; i < read.buffer.size(); ++i) {
            ASSERT_EQ(read.buffer[i], kUntouched) << "nothing beyond the zero is written";
        }
    }
}

// One entry left in the key folder means any temporary file used by the write was renamed or
// removed.
TEST_F(SettingStoreTest, WriteReplacesTheValueWithoutLeavingTemporaryFiles) {
    ASSERT_TRUE(Store().SetValue(kKey, "a much longer value than the next one"));
    ASSERT_TRUE(Store().SetValue(kKey, "deu"));
    EXPECT_EQ(ReadFile(ValueFile()), "deu") << "no tail of the older, longer value";
    EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder()), {}), 1);
}

TEST_F(SettingStoreTest, HugeValueIsRefusedWithoutReadingIt) {
    fs::create_directories(KeyFolder());
    { std::ofstream(ValueFile()) << ""; }
    // 1 << 32 is 4 GiB. The read must turn the file down by its size, before it reads anything.
    fs::resize_file(ValueFile(), std::uintmax_t{1} << 32);  // sparse, costs no disk
    const Read read = ReadValue();
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(Untouched(read));
}

// A plain file named zenfil takes the place of the key folder.
TEST_F(SettingStoreTest, FileInPlaceOfTheKeyFolderFailsEveryOperation) {
    fs::create_directories(m_root);
    std::ofstream(KeyFolder()) << "not a folder";
    EXPECT_FALSE(Store().OpenKey(kKey));
    EXPECT_FALSE(Store().CreateKey(kKey));
    EXPECT_FALSE(Store().SetValue(kKey, "svk"));
    EXPECT_EQ(ReadFile(KeyFolder()), "not a folder") << "what was there is left alone";
}

// Three things stand in for the value file: a folder, a FIFO and a link to /dev/zero. None of them
// counts as a value.
TEST_F(SettingStoreTest, SomethingOtherThanAFileInPlaceOfTheValueIsNoValue) {
    fs::create_directories(ValueFile());
    EXPECT_FALSE(ReadValue().ok) << "a folder";
    EXPECT_FALSE(Store().SetValue(kKey, "svk")) << "a folder is not replaced";
    EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder()), {}), 1)
        << "the failed write left its temporary file behind";

    fs::remove(ValueFile());
    // A plain blocking open of a FIFO for reading waits until a writer appears, so a read that did
    // that would hang the test.
    ASSERT_EQ(::mkfifo(ValueFile().c_str(), 0600), 0);
    EXPECT_FALSE(ReadValue().ok) << "a pipe with no writer must not block the read";

    fs::remove(ValueFile());
    fs::create_symlink("/dev/zero", ValueFile());
    EXPECT_FALSE(ReadValue().ok) << "an endless device";
}

// Dotfile managers keep the setting in a folder of their own and link it
// into place: a write must change the file the link names and keep the link,
// or the linked copy goes stale and the next checkout undoes the choice.
TEST_F(SettingStoreTest, ALinkedValueIsWrittenThroughAndStaysALink) {
    struct Case {
        const char* name;
        std::string link;  // what the value file links to
        fs::path written;  // where the text must land
        bool targetExists;
    };
    const fs::path dotfiles = m_sandbox / "dotfiles";
    // Relative links resolve from the key folder, sandbox/config/zenfil, so ../../dotfiles/value
    // reaches sandbox/dotfiles/value. The chain case goes through two links.
    const Case cases[] = {
        {"relative", "../../dotfiles/value", dotfiles / "value", true},
        {"absolute", (dotfiles / "value").string(), dotfiles / "value", true},
        {"not there yet", "../../dotfiles/value", dotfiles / "value", false},
        {"a link to a link", "../../dotfiles/chain", dotfiles / "value", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from empty folders, so what one case leaves behind cannot affect the
        // next.
        fs::remove_all(dotfiles);
        fs::remove_all(KeyFolder());
        fs::create_directories(dotfiles);
        fs::create_directories(KeyFolder());
        if (c.targetExists) {
            std::ofstream(dotfiles / "value") << "svk";
            // The target gets mode 0640, which the write must keep.
            fs::permissions(dotfiles / "value", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        // The chain link is always created, so after the write dotfiles holds exactly two entries:
        // value and chain. In the case where the target does not exist yet, the write creates
        // value.
        fs::create_symlink("value", dotfiles / "chain");
        fs::create_symlink(c.link, ValueFile());

        ASSERT_TRUE(Store().SetValue(kKey, "deu"));
        EXPECT_TRUE(fs::is_symlink(ValueFile())) << "the link was replaced by a plain file";
        // The link's text must be unchanged, not just resolve to the same place.
        EXPECT_EQ(fs::read_symlink(ValueFile()).string(), c.link);
        EXPECT_EQ(ReadFile(c.written), "deu");
        EXPECT_TRUE(ReadValue().ok);
        EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder()), {}), 1) << "a temporary beside the link";
        EXPECT_EQ(std::distance(fs::directory_iterator(dotfiles), {}), 2) << "a temporary beside the target";
        if (c.targetExists) {
            EXPECT_EQ(fs::status(c.written).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
                << "the linked file keeps the bits its owner gave it";
        }
    }
}

// The first case links the value to a device; the second makes value and loop point at each other.
// Afterwards the key folder must hold just those two links.
TEST_F(SettingStoreTest, ALinkToSomethingOtherThanAFileOrInACircleIsNotWritten) {
    fs::create_directories(KeyFolder());
    fs::create_symlink("/dev/null", ValueFile());
    EXPECT_FALSE(Store().SetValue(kKey, "svk")) << "a device";
    EXPECT_TRUE(fs::is_character_file("/dev/null")) << "the device is still a device";

    fs::remove(ValueFile());
    fs::create_symlink("loop", ValueFile());
    fs::create_symlink("value", KeyFolder() / "loop");
    EXPECT_FALSE(Store().SetValue(kKey, "svk")) << "links in a circle";
    EXPECT_TRUE(fs::is_symlink(ValueFile())) << "what was there is left alone";
    EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder()), {}), 2) << "no temporary left";
}

// Root reads and writes any folder, which would make the permission cases
// pass or fail for the wrong reason. As root, each store operation runs in a
// child process that has become "nobody", to whom the sandbox is handed
// first; the child's exit status carries the operation's answer back.
class SettingStorePermissionTest : public SettingStoreTest {
protected:
    struct Account {
        uid_t user;
        gid_t group;
    };

    // m_account is set only when running as root; any other user runs the operations in this
    // process. A root run with no "nobody" account is skipped.
    void SetUp() override {
        SettingStoreTest::SetUp();
        if (HasFatalFailure() || ::geteuid() != 0) return;
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) {
            GTEST_SKIP() << "running as root and there is no user \"nobody\" to drop to, "
                            "so permissions cannot be tested";
        }
        m_account = Account{nobody->pw_uid, nobody->pw_gid};
    }

    // The operation's answer as an unprivileged user: this process when it is
    // one already, else the child. nullopt, with a failure recorded, when the
    // child could not give an answer.
    std::optional<bool> AsUnprivilegedUser(const std::function<bool()>& operation) const {
        // With no account to switch to, this process is already unprivileged, so the operation
        // runs directly.
        if (!m_account) return operation();
        if (!HandSandboxTo(*m_account)) return std::nullopt;
        return AnswerInChild(*m_account, operation);
    }

private:
    // The child's exit status encodes its answer as one of these values.
    enum ChildExit : int {
        kAnsweredYes = 0,
        kAnsweredNo = 1,
        kCouldNotDropRoot = 2
    };

    // Whatever root made so far (the folders, the value) becomes the user's,
    // so that only the permission bits decide.
    bool HandSandboxTo(const Account& account) const {
        // Ownership is handed over on every call, so files that an earlier root-run step created
        // also become the user's. lchown changes a link itself, never the file it points to.
        if (!HandOver(m_sandbox, account)) return false;
        std::error_code error;
        // The walk stops at the first error; that error is reported once below.
        for (fs::recursive_directory_iterator entry(m_sandbox, error), end; !error && entry != end;
             entry.increment(error)) {
            if (!HandOver(entry->path(), account)) return false;
        }
        if (error) ADD_FAILURE() << "cannot walk the sandbox: " << error.message();
        return !error;
    }

    static bool HandOver(const fs::path& path, const Account& account) {
        if (::lchown(path.c_str(), account.user, account.group) == 0) return true;
        ADD_FAILURE() << "cannot hand " << path << " over: " << std::strerror(errno);
        return false;
    }

    static std::optional<bool> AnswerInChild(const Account& account, const std::function<bool()>& operation) {
        const pid_t child = ::fork();
        if (child < 0) {
            ADD_FAILURE() << "fork: " << std::strerror(errno);
            return std::nullopt;
        }
        // setgroups(0, nullptr) clears root's supplementary groups, so none of them grants access
        // in the child.
        if (child == 0) {
            // Groups before the user: once the user is dropped they are fixed.
            const bool dropped =
                ::setgroups(0, nullptr) == 0 && ::setgid(account.group) == 0 && ::setuid(account.user) == 0;
            // _exit, neither exit nor return: the child must not go on running
            // tests nor flush the parent's buffered output a second time.
            if (!dropped) ::_exit(kCouldNotDropRoot);
            ::_exit(operation() ? kAnsweredYes : kAnsweredNo);
        }
        return AnswerOf(child);
    }

    // waitpid is retried when a signal interrupts it. Any other error means there is no answer.
    static std::optional<bool> AnswerOf(pid_t child) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) {
                ADD_FAILURE() << "waitpid: " << std::strerror(errno);
                return std::nullopt;
            }
        }
        // A child killed by a signal gives no exit status to decode.
        if (!WIFEXITED(status)) {
            ADD_FAILURE() << "the child did not end normally (status " << status << ")";
            return std::nullopt;
        }
        switch (WEXITSTATUS(status)) {
        case kAnsweredYes:
            return true;
        case kAnsweredNo:
            return false;
        case kCouldNotDropRoot:
            ADD_FAILURE() << "the child could not become \"nobody\"";
            break;
        default:
            ADD_FAILURE() << "the child exited with " << WEXITSTATUS(status);
            break;
        }
        return std::nullopt;
    }

    std::optional<Account> m_account;
};

// Names are sorted so that a folder's exact contents can be compared with a vector.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SettingStorePermissionTest, UnwritableKeyFolderFailsTheWriteAndKeepsTheOldValue) {
    const auto write = [this](const char* text) {
        return AsUnprivilegedUser([this, text] { return Store().SetValue(kKey, text); });
    };
    // Proves the user reaches the folder, so that the failure below is the
    // missing write permission and nothing else.
    ASSERT_EQ(write("eng"), true) << "the user writes while the folder lets them";
    // Mode 0500 lets the owner list and enter the folder but not create or rename entries in it.
    fs::permissions(KeyFolder(), fs::perms::owner_read | fs::perms::owner_exec);

    EXPECT_EQ(write("deu"), false);
    EXPECT_EQ(ReadFile(ValueFile()), "eng");
    EXPECT_EQ(Entries(KeyFolder()), std::vector<std::string>{"value"}) << "no temporary file left";
    EXPECT_EQ(Entries(m_root), std::vector<std::string>{"zenfil"}) << "nor one beside the key";
}

// The value is written in this process and handed over on each call to opens. With mode none the
// folder can be neither listed nor entered, so opening the key fails.
TEST_F(SettingStorePermissionTest, UnreadableKeyCountsAsMissing) {
    const auto opens = [this] { return AsUnprivilegedUser([this] { return Store().OpenKey(kKey).has_value(); }); };
    ASSERT_TRUE(Store().SetValue(kKey, "eng"));
    ASSERT_EQ(opens(), true) << "the user opens the key while they may read it";
    fs::permissions(KeyFolder(), fs::perms::none);

    EXPECT_EQ(opens(), false);
}

// The links to the value meet the rule the file jobs follow: never one that
// lets another user choose which file of the user's is replaced. After a
// restart empties /tmp, a name there that the value links to is anyone's to
// claim first; a colleague's folder may hold their link into the user's home.
// Run as "nobody", with a third user owning the planted links.
TEST_F(SettingStoreTest, LinksAnotherUserMadeAreNotWrittenThroughIntoTheUsersFiles) {
    std::string whyNot;
    // Skipped, with the reason it gives, when no unprivileged user is available.
    const std::optional<OtherUser> user = UnprivilegedUser(whyNot);
    if (!user) GTEST_SKIP() << "links of a third user: " << whyNot;
    // The uid that owns the colleague's folder, the planted links and the colleague's file.
    constexpr uid_t kPlanter = 4545;
    // lchown sets the owner of a link itself. chmod is skipped on links because it would follow
    // the link and change the target.
    const auto own = [](const fs::path& path, uid_t owner, gid_t group, mode_t mode) {
        ASSERT_EQ(::lchown(path.c_str(), owner, group), 0) << path;
        if (!fs::is_symlink(path)) {
            ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
        }
    };
    // The sandbox belongs to root with mode 0755, so the user can pass through it but not write in
    // it.
    own(m_sandbox, 0, 0, 0755);
    fs::create_directories(KeyFolder());
    own(m_root, user->uid, user->gid, 0700);
    own(KeyFolder(), user->uid, user->gid, 0700);
    const fs::path home = m_sandbox / "home", shared = m_sandbox / "tmp", colleague = m_sandbox / "colleague";
    fs::create_directories(home);
    own(home, user->uid, user->gid, 0700);
    fs::create_directories(shared);
    // Mode 01777 makes the folder world-writable and sticky, like /tmp.
    own(shared, 0, 0, 01777);
    fs::create_directories(colleague);
    own(colleague, kPlanter, kPlanter, 0777);
    // Both planted links lead into the user's home; their owner is the third user, not the user.
    fs::create_symlink("../home/profile", shared / "claimed");
    own(shared / "claimed", kPlanter, kPlanter, 0);
    fs::create_symlink("../home/profile", colleague / "to-profile");
    own(colleague / "to-profile", kPlanter, kPlanter, 0);
    fs::create_symlink("theirs", colleague / "to-theirs");
    own(colleague / "to-theirs", kPlanter, kPlanter, 0);

    const struct Case {
        const char* what;
        const char* link;  // the value's, the user's own
        fs::path reached;  // the file behind the links
        bool written;
    } cases[] = {
        {"a name another user claimed in a sticky folder", "../../tmp/claimed", home / "profile", false},
        {"the folder owner's link into the user's home", "../../colleague/to-profile", home / "profile", false},
        {"the folder owner's link to a file of theirs", "../../colleague/to-theirs", colleague / "theirs", true},
        {"the user's own link, so the home is within reach", "../../home/profile", home / "profile", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(c.reached) << "before";
        // Mode 0666 keeps permission bits from blocking any write, so only who owns the links on
        // the way decides the result.
        own(c.reached, c.reached.parent_path() == colleague ? kPlanter : user->uid, user->gid, 0666);
        fs::remove(ValueFile());
        fs::create_symlink(c.link, ValueFile());
        own(ValueFile(), user->uid, user->gid, 0);

        // Exit 0 means written, 1 means refused and 2 means the child could not become the user.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(user->gid) == 0 && ::setuid(user->uid) == 0;
            ::_exit(!dropped ? 2 : Store().SetValue(kKey, "eng") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not become the user";

        EXPECT_EQ(WEXITSTATUS(status) == 0, c.written);
        EXPECT_EQ(ReadFile(c.reached), c.written ? "eng" : "before");
        EXPECT_EQ(fs::read_symlink(ValueFile()).string(), c.link) << "the value's link stays";
        // A file whose name starts with .value in any folder the write could reach counts as a
        // leftover temporary.
        for (const fs::path& folder : {KeyFolder(), home, shared, colleague}) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                EXPECT_FALSE(entry.path().filename().string().starts_with(".value")) << "a temporary left";
            }
        }
    }
}

// The empty root and a relative root are both refused by every operation; the final check proves
// nothing was made under the current folder.
TEST_F(SettingStoreTest, RelativeOrEmptyRootRefusesEverything) {
    for (const char* root : {"", "relative/config"}) {
        const SettingStore store(root);
        EXPECT_FALSE(store.SetValue(kKey, "svk")) << root;
        EXPECT_FALSE(store.CreateKey(kKey)) << root;
        EXPECT_FALSE(store.OpenKey(kKey)) << root;
    }
    EXPECT_FALSE(fs::exists("relative")) << "nothing created below the current folder";
}

TEST_F(SettingStoreTest, KeysReleaseTheirFolderWhenClosedOrDestroyed) {
    ASSERT_TRUE(Store().CreateKey(kKey));
    // Listing /proc/self/fd opens one descriptor of its own, but it does so on every count, so the
    // differences between counts are exact.
    const auto openFiles = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), {}); };
    const auto before = openFiles();
    {
        auto key = Store().OpenKey(kKey);
        ASSERT_TRUE(key);
        SettingKey moved = std::move(*key);
        EXPECT_FALSE(key->IsOpen()) << "a moved-from key owns nothing";
        EXPECT_EQ(openFiles(), before + 1);
    }
    EXPECT_EQ(openFiles(), before) << "destruction closes";

    auto key = Store().OpenKey(kKey);
    ASSERT_TRUE(key);
    key->Close();
    EXPECT_EQ(openFiles(), before) << "Close closes";
    std::uint8_t buffer[64];
    std::size_t size = sizeof buffer;
    // A closed key makes QueryValue fail.
    EXPECT_FALSE(Store().QueryValue(*key, buffer, size)) << "a closed key reads nothing";
}

// A variable that was unset at the start is saved as nullopt and is unset again on restore.
class DefaultRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        Save("XDG_CONFIG_HOME", m_xdg);
        Save("HOME", m_home);
    }
    void TearDown() override {
        Restore("XDG_CONFIG_HOME", m_xdg);
        Restore("HOME", m_home);
    }

private:
    static void Save(const char* name, std::optional<std::string>& into) {
        if (const char* value = std::getenv(name)) into = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> m_xdg, m_home;
};

// An absolute XDG_CONFIG_HOME wins. A relative one is ignored in favour of HOME/.config. A
// relative HOME gives an empty path.
TEST_F(DefaultRootTest, FollowsTheConfigurationFolderOfTheDesktop) {
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
    EXPECT_EQ(SettingStore::DefaultRoot(), "/elsewhere/config");
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(SettingStore::DefaultRoot(), "/home/someone/.config") << "a relative value is ignored";
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingStore::DefaultRoot(), "/home/someone/.config");
    ::setenv("HOME", "relative", 1);
    EXPECT_EQ(SettingStore::DefaultRoot(), fs::path()) << "no root rather than a relative one";
}

}  // namespace
