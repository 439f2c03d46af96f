/*
 * Tests a store that keeps a setting as files under a root folder. A backslash-separated key maps
 * to a lowercase folder, and the value lives in a file named value inside it. Each test gets a
 * fresh temporary sandbox whose config root does not exist yet. ReadValue opens the key and
 * queries into 64 bytes prefilled with a marker, exposing exactly which bytes a read writes.
 * DefaultRootTest saves and restores HOME and XDG_CONFIG_HOME around tests of where the root
 * defaults to.
 */
#include "platform/SettingStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "SOFTWARE\\ZENFIL";
// Fill byte that marks buffer bytes a read has not touched.
constexpr std::uint8_t kUntouched = 0xAA;

class SettingStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the X's in place, so the string's own buffer is passed and then holds
        // the created folder.
        std::string pattern = (fs::temp_directory_path() / "settingstore.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_sandbox = pattern;
        // The root is only named here; tests create it when they need it.
        m_root = m_sandbox / "config";
    }
    void TearDown() override {
        // A test may have taken permissions away; give them back to clean up.
        std::error_code ignored;
        // The error_code overloads keep TearDown from throwing when a folder cannot be entered or
        // removed.
        for (const auto& entry : fs::recursive_directory_iterator(m_sandbox, ignored)) {
            // Folders get their permissions back first, so remove_all can go into them and delete
            // what they hold.
            if (entry.is_directory(ignored)) ::chmod(entry.path().c_str(), 0700);
        }
        fs::remove_all(m_sandbox, ignored);
    }

    // Each call builds a new store over the same root, so what one call leaves is seen by the next
    // only through the files.
    SettingStore Store() const { return SettingStore(m_root); }
    fs::path KeyFolder() const { return m_root / "zenfil"; }
    fs::path ValueFile() const { return KeyFolder() / "value"; }

    void WriteRawValue(const std::string& bytes) const {
        fs::create_directories(KeyFolder());
        std::ofstream(ValueFile(), std::ios::binary) << bytes;
    }

    // The read as the program makes it: open, query into 64 bytes.
    struct Read {
        bool ok;
        std::size_t size;
        std::array<std::uint8_t, 64> buffer;
    };
    Read ReadValue() const {
        // size enters as the buffer's capacity. A successful query sets it to the bytes written,
        // which is the value plus its zero.
        Read read{false, 64, {}};
        read.buffer.fill(kUntouched);
        const auto key = Store().OpenKey(kKey);
        // The query runs only if the key opened; otherwise ok stays false and the buffer
        // untouched.
        if (key) read.ok = Store().QueryValue(*key, read.buffer.data(), read.size);
        return read;
    }

    static bool Untouched(const Read& read) {
        for (auto byte : read.buffer) {
            if (byte != kUntouched) return false;
        }
        // Untouched also requires the size to still be the full 64.
        return read.size == 64;
    }

    fs::path m_sandbox;
    fs::path m_root;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SettingStoreTest, MissingKeyCannotBeOpened) {
    EXPECT_FALSE(Store().OpenKey(kKey)) << "the root folder does not even exist";
    fs::create_directories(m_root);
    EXPECT_FALSE(Store().OpenKey(kKey)) << "the root exists, the key does not";
    EXPECT_FALSE(fs::exists(KeyFolder())) << "opening must not create";
}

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

TEST_F(SettingStoreTest, KeyPathNamesOneLowerCaseFolderUnderTheRoot) {
    ASSERT_TRUE(Store().SetValue("software\\Zenfil", "eng"));
    EXPECT_EQ(ReadFile(ValueFile()), "eng") << "the same key however it is spelt";

    // Each path is empty or has an empty, "." or ".." part, or contains a slash. Each one must be
    // refused before anything is written.
    const char* unsafe[] = {"SOFTWARE\\..", "SOFTWARE\\ZENFIL\\..\\..\\x", "", "SOFTWARE\\\\ZENFIL",
                            "SOFTWARE\\a/b", "SOFTWARE\\.", "\\ZENFIL"};
    for (const char* path : unsafe) {
        EXPECT_FALSE(Store().SetValue(path, "svk")) << path;
        EXPECT_FALSE(Store().CreateKey(path)) << path;
        EXPECT_FALSE(Store().OpenKey(path)) << path;
    }
    // Only the config root may exist in the sandbox, and only the one key folder in the root.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_sandbox), {}), 1)
        << "nothing was written beside the root";
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), {}), 1)
        << "nothing was written beside the key";
}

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
        // The size reported counts the terminating zero, so "svk" gives 4 and an empty value gives
        // 1.
        EXPECT_EQ(read.size, c.text.size() + 1);
        EXPECT_EQ(std::string(read.buffer.begin(), read.buffer.begin() + c.text.size()), c.text);
        EXPECT_EQ(read.buffer[c.text.size()], 0);
        for (std::size_t i = c.text.size() + 1; i < read.buffer.size(); ++i) {
            ASSERT_EQ(read.buffer[i], kUntouched) << "nothing beyond the zero is written";
        }
    }
}

TEST_F(SettingStoreTest, WriteReplacesTheValueWithoutLeavingTemporaryFiles) {
    ASSERT_TRUE(Store().SetValue(kKey, "a much longer value than the next one"));
    ASSERT_TRUE(Store().SetValue(kKey, "deu"));
    EXPECT_EQ(ReadFile(ValueFile()), "deu") << "no tail of the older, longer value";
    // Only the value file remains; any temporary used for the write is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder()), {}), 1);
}

TEST_F(SettingStoreTest, HugeValueIsRefusedWithoutReadingIt) {
    fs::create_directories(KeyFolder());
    { std::ofstream(ValueFile()) << ""; }
    // A 4 GiB value must be refused by its size, long before a read could fill 64 bytes.
    fs::resize_file(ValueFile(), std::uintmax_t{1} << 32);  // sparse, costs no disk
    const Read read = ReadValue();
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(Untouched(read));
}

TEST_F(SettingStoreTest, FileInPlaceOfTheKeyFolderFailsEveryOperation) {
    fs::create_directories(m_root);
    // A plain file sits where the key folder should be.
    std::ofstream(KeyFolder()) << "not a folder";
    EXPECT_FALSE(Store().OpenKey(kKey));
    EXPECT_FALSE(Store().CreateKey(kKey));
    EXPECT_FALSE(Store().SetValue(kKey, "svk"));
    EXPECT_EQ(ReadFile(KeyFolder()), "not a folder") << "what was there is left alone";
}

TEST_F(SettingStoreTest, SomethingOtherThanAFileInPlaceOfTheValueIsNoValue) {
    fs::create_directories(ValueFile());
    EXPECT_FALSE(ReadValue().ok) << "a folder";
    EXPECT_FALSE(Store().SetValue(kKey, "svk")) << "a folder is not replaced";
    // The count of one means that only the folder named value remains, with no temporary beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder()), {}), 1)
        << "the failed write left its temporary file behind";

    fs::remove(ValueFile());
    ASSERT_EQ(::mkfifo(ValueFile().c_str(), 0600), 0);
    EXPECT_FALSE(ReadValue().ok) << "a pipe with no writer must not block the read";

    fs::remove(ValueFile());
    // Reading would never reach an end, so the value must be refused without being read through.
    fs::create_symlink("/dev/zero", ValueFile());
    EXPECT_FALSE(ReadValue().ok) << "an endless device";
}

TEST_F(SettingStoreTest, UnwritableKeyFolderFailsTheWriteAndKeepsTheOldValue) {
    // Permission bits do not stop root, so the test cannot fail the write then.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder; run as a user to test";
    ASSERT_TRUE(Store().SetValue(kKey, "eng"));
    // Read and search only: no new file can be created in the folder, so the write must fail and
    // leave "eng".
    fs::permissions(KeyFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(Store().SetValue(kKey, "deu"));
    EXPECT_EQ(ReadFile(ValueFile()), "eng");
}

TEST_F(SettingStoreTest, UnreadableKeyCountsAsMissing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any folder; run as a user to test";
    ASSERT_TRUE(Store().CreateKey(kKey));
    fs::permissions(KeyFolder(), fs::perms::none);
    EXPECT_FALSE(Store().OpenKey(kKey));
}

TEST_F(SettingStoreTest, RelativeOrEmptyRootRefusesEverything) {
    // The empty root and the relative root are each refused, so nothing depends on the current
    // folder.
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
    const auto openFiles = [] {
        // Each entry of /proc/self/fd is an open descriptor of this process. A key's descriptor
        // shows up as one more entry.
        return std::distance(fs::directory_iterator("/proc/self/fd"), {});
    };
    const auto before = openFiles();
    {
        auto key = Store().OpenKey(kKey);
        ASSERT_TRUE(key);
        SettingKey moved = std::move(*key);
        // After the move only the new key holds the folder open, which is why the count rises by
        // exactly one.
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
    // The query on a closed key must fail rather than read through a released descriptor.
    EXPECT_FALSE(Store().QueryValue(*key, buffer, size)) << "a closed key reads nothing";
}

class DefaultRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only variables that were set get recorded. Restore puts back each saved value and unsets
        // any variable that had none.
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
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    std::optional<std::string> m_xdg, m_home;
};

TEST_F(DefaultRootTest, FollowsTheConfigurationFolderOfTheDesktop) {
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
    // An absolute XDG_CONFIG_HOME wins. A relative one is ignored in favour of HOME plus
    // "/.config". A relative HOME gives an empty path, which the store then refuses.
    EXPECT_EQ(SettingStore::DefaultRoot(), "/elsewhere/config");
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(SettingStore::DefaultRoot(), "/home/someone/.config") << "a relative value is ignored";
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingStore::DefaultRoot(), "/home/someone/.config");
    ::setenv("HOME", "relative", 1);
    EXPECT_EQ(SettingStore::DefaultRoot(), fs::path()) << "no root rather than a relative one";
}

}  // namespace
