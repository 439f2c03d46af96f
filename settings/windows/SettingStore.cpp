/*
 * Keeps settings in the registry under HKEY_CURRENT_USER, one text per key, stored in the key's
 * default value. Every path goes through RegistryPathOf, which may swap its first part for the
 * test root. SetValue creates the key and writes UTF-16 text; QueryValue reads that text back,
 * bounded in size and cut at its first zero, and hands it out as UTF-8. SettingKey owns the open
 * handle and closes it once.
 */
#include "settings/windows/SettingStore.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cipher/windows/WideText.h"

namespace {

// More than any setting's text needs; a larger value is no setting of ours.
constexpr DWORD kLargestValueBytes = 1024;

// The text of a REG_SZ value as read: up to its first zero, which a value
// written by another program need not have.
std::wstring TextOfValue(const std::vector<std::uint8_t>& bytes) {
    // Whole wide characters only: with a two-byte wchar_t, 7 bytes give 3 characters and the odd
    // byte is dropped.
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::copy_n(bytes.data(), text.size() * sizeof(wchar_t), reinterpret_cast<std::uint8_t*>(text.data()));
    // A value without a zero keeps every character it has.
    const std::size_t end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    return text;
}

}  // namespace

// The moved-from key is left null, so its own Close does nothing and the handle is never closed
// twice.
SettingKey::SettingKey(SettingKey&& other) noexcept : m_key(std::exchange(other.m_key, nullptr)) {}

SettingKey& SettingKey::operator=(SettingKey&& other) noexcept {
    // Without this guard, self-assignment would close the very handle it is about to keep.
    if (this != &other) {
        Close();
        m_key = std::exchange(other.m_key, nullptr);
    }
    return *this;
}

SettingKey::~SettingKey() {
    Close();
}

void SettingKey::Close() {
    if (m_key != nullptr) ::RegCloseKey(std::exchange(m_key, nullptr));
}

SettingStore::SettingStore(std::string root) : m_root(std::move(root)) {}

// With no root, the path passes unchanged. Otherwise the first part gives way to the root, and the
// rest keeps its leading backslash: root "Tests\Run" and "SOFTWARE\App" give "Tests\Run\App". A
// path with no backslash becomes the root alone.
std::wstring SettingStore::RegistryPathOf(std::string_view keyPath) const {
    if (m_root.empty()) return WideFromUtf8(keyPath);
    const std::size_t firstEnd = keyPath.find('\\');
    const std::string_view rest = firstEnd == std::string_view::npos ? std::string_view() : keyPath.substr(firstEnd);
    return WideFromUtf8(m_root) + WideFromUtf8(rest);
}

std::optional<SettingKey> SettingStore::OpenKey(std::string_view keyPath) const {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, RegistryPathOf(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return SettingKey(key);
}

std::optional<SettingKey> SettingStore::CreateKey(std::string_view keyPath) const {
    HKEY key = nullptr;
    // Opens the key if it already exists. REG_OPTION_NON_VOLATILE keeps it across restarts.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, RegistryPathOf(keyPath).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return SettingKey(key);
}

bool SettingStore::SetValue(std::string_view keyPath, std::string_view text) const {
    const std::optional<SettingKey> key = CreateKey(keyPath);
    if (!key) return false;
    const std::wstring value = WideFromUtf8(text);
    // The count includes the terminating zero that REG_SZ data carries.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    // A null value name addresses the key's default value.
    return ::RegSetValueExW(key->m_key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) ==
           ERROR_SUCCESS;
}

bool SettingStore::QueryValue(const SettingKey& key, std::uint8_t* buffer, std::size_t& size) const {
    DWORD type = 0;
    DWORD bytes = 0;
    // This first call asks only for the type and size, so nothing is read yet.
    if (::RegQueryValueExW(key.m_key, nullptr, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return false;
    // Checked before allocating, so an oversized value is never read into memory.
    if (type != REG_SZ || bytes > kLargestValueBytes) return false;
    std::vector<std::uint8_t> value(bytes);
    if (::RegQueryValueExW(key.m_key, nullptr, nullptr, &type, value.data(), &bytes) != ERROR_SUCCESS) return false;
    if (type != REG_SZ) return false;
    // The value may shrink between the two calls, so only the bytes returned are kept.
    value.resize(std::min<std::size_t>(bytes, value.size()));
    const std::string text = Utf8FromWide(TextOfValue(value));
    // Checked before writing, so a failure leaves the buffer untouched: with size 16, a 15-byte
    // text fits with its zero, and a 16-byte one does not.
    if (text.size() + 1 > size) return false;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    size = text.size() + 1;
    return true;
}
