#pragma once

// The per-user setting store: keys named by backslash paths, each holding one
// text as its default value. A key is a folder under the user's
// configuration folder, its value the file "value" inside it:
//
//   "SOFTWARE\ZENFIL"  ->  <root>/zenfil/value
//
// (the leading "SOFTWARE" is dropped, names are lower-cased).
//
// Every operation reports failure as a result and never throws. Whatever is
// found in the store (a huge or binary value, a file where a folder belongs,
// a folder where the value belongs, a pipe) gives a failure, never a crash
// or a hang. A write is atomic against a crash of the program: readers see
// the old value or the new one, never a mix. It does not survive a crash of
// the system before the file system has written it out. A value file that
// is a symbolic link is written through: the file it leads to is replaced,
// with its permission bits, and the link stays. Links on the way are
// followed only under the rule the file jobs follow (cipher/LinkRuleWalk.h),
// so a link that another user planted or claimed is never written through.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

// An open key. Move-only; closes itself on destruction.
class SettingKey {
public:
    SettingKey(SettingKey&& other) noexcept;
    SettingKey& operator=(SettingKey&& other) noexcept;
    SettingKey(const SettingKey&) = delete;
    SettingKey& operator=(const SettingKey&) = delete;
    ~SettingKey();

    void Close();
    bool IsOpen() const { return m_folderFd >= 0; }

private:
    friend class SettingStore;
    explicit SettingKey(int folderFd) : m_folderFd(folderFd) {}

    int m_folderFd = -1;
};

class SettingStore {
public:
    explicit SettingStore(std::filesystem::path root = DefaultRoot());

    // $XDG_CONFIG_HOME if it is an absolute path, else $HOME/.config; empty
    // when neither can be found, and then every operation fails.
    static std::filesystem::path DefaultRoot();

    // Opens an existing key for reading; nullopt when it is missing, is not
    // a folder, or cannot be read.
    std::optional<SettingKey> OpenKey(std::string_view keyPath) const;

    // Opens the key, creating it and any missing folder above it first.
    std::optional<SettingKey> CreateKey(std::string_view keyPath) const;

    // Makes text the key's default value, creating a missing key first.
    // Replaces the value atomically; false when anything fails.
    bool SetValue(std::string_view keyPath, std::string_view text) const;

    // Reads the key's default value. On entry size is the buffer's capacity.
    // On success the text and a terminating zero stand at the start of the
    // buffer and size is the number of bytes written. False, with nothing
    // written, when there is no value, it cannot be read, or text and zero
    // do not fit.
    bool QueryValue(const SettingKey& key, std::uint8_t* buffer, std::size_t& size) const;

private:
    std::optional<std::filesystem::path> FolderOf(std::string_view keyPath) const;

    std::filesystem::path m_root;
};
