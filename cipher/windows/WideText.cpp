/*
 * Converts names between the program's UTF-8 and the system's UTF-16, and turns a name into the
 * long-path form the W file functions take. Each conversion measures first and then fills a string
 * of that size. An empty input, a length beyond int or a failed conversion gives an empty string,
 * and FullWidePath passes that on as its own failure. ShownFullPath strips the long-path prefix
 * again for display.
 */
#include "cipher/windows/WideText.h"

#include <windows.h>

#include <limits>

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kUncStart = L"\\\\";

int LengthForSystem(std::size_t length) {
    return length > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? -1 : static_cast<int>(length);
}

std::wstring ResolvedAgainstCurrentFolder(const std::wstring& name) {
    // The first call, with no buffer, returns the length including the terminating null. The
    // second returns it without, so written must be below needed.
    const DWORD needed = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return {};
    std::wstring full(needed, L'\0');
    const DWORD written = ::GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed) return {};
    full.resize(written);
    return full;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
    const int length = LengthForSystem(text.size());
    if (length <= 0) return {};
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    const int length = LengthForSystem(text.size());
    if (length <= 0) return {};
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

std::wstring FullWidePath(std::string_view name) {
    const std::wstring wide = WideFromUtf8(name);
    if (wide.empty()) return {};
    // A name already in long form is kept as it is, unresolved.
    if (wide.starts_with(kLongPrefix)) return wide;
    const std::wstring full = ResolvedAgainstCurrentFolder(wide);
    if (full.empty()) return {};
    // Example: \\server\share\a.txt becomes \\?\UNC\server\share\a.txt.
    if (full.starts_with(kUncStart)) return std::wstring(kLongUncPrefix) + full.substr(kUncStart.size());
    return std::wstring(kLongPrefix) + full;
}

std::string ShownFullPath(std::string_view name) {
    std::wstring full = FullWidePath(name);
    if (full.starts_with(kLongUncPrefix))
        return Utf8FromWide(std::wstring(kUncStart) + full.substr(kLongUncPrefix.size()));
    if (full.starts_with(kLongPrefix)) full.erase(0, kLongPrefix.size());
    return Utf8FromWide(full);
}
