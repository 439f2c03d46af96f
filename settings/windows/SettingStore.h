#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The per-user setting store: keys of the registry under HKEY_CURRENT_USER,
// named by backslash paths, each holding one text as its default value
// (REG_SZ):
//
//   "SOFTWARE\ZENFIL"  ->  HKEY_CURRENT_USER\SOFTWARE\ZENFIL, default value
//
// Every operation reports failure as a result and never throws. Whatever is
// found there (a value of another type, a huge one, one without its end)
// gives a failure, never a crash. The registry writes a value whole.

// An open key. Move-only; closes itself on destruction.
class SettingKey {
public:
    SettingKey(SettingKey&& other) noexcept;
    SettingKey& operator=(SettingKey&& other) noexcept;
    SettingKey(const SettingKey&) = delete;
    SettingKey& operator=(const SettingKey&) = delete;
    ~SettingKey();

    void Close();
    bool IsOpen() const { return m_key != nullptr; }

private:
    friend class SettingStore;
    explicit SettingKey(HKEY key) : m_key(key) {}
    HKEY m_key = nullptr;
};

class SettingStore {
public:
    // root: the key that stands in for the path's first part ("SOFTWARE"),
    // so that tests keep to a key of their own; the default is that part.
    explicit SettingStore(std::string root = {});

    // Opens an existing key for reading; nullopt when it is missing or
    // cannot be read.
    std::optional<SettingKey> OpenKey(std::string_view keyPath) const;

    // Opens the key, creating it and any missing key above it first.
    std::optional<SettingKey> CreateKey(std::string_view keyPath) const;

    // Makes text the key's default value, creating a missing key first;
    // false when anything fails.
    bool SetValue(std::string_view keyPath, std::string_view text) const;

    // Reads the key's default value as UTF-8. On entry size is the buffer's
    // capacity. On success the text and a terminating zero stand at the
    // start of the buffer and size is the number of bytes written. False,
    // with nothing written, when there is no text value, it cannot be read,
    // or text and zero do not fit.
    bool QueryValue(const SettingKey& key, std::uint8_t* buffer, std::size_t& size) const;

private:
    std::wstring RegistryPathOf(std::string_view keyPath) const;

    std::string m_root;
};
