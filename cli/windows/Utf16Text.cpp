#include "cli/windows/Utf16Text.h"

#include <windows.h>

#include <limits>

namespace {

// The conversion calls count in int; the program's texts and names are far
// shorter, and a longer one is cut rather than overflowed.
int LengthFor(std::size_t size) {
    constexpr auto kMost = static_cast<std::size_t>(std::numeric_limits<int>::max() / 4);
    return static_cast<int>(size < kMost ? size : kMost);
}

}  // namespace

std::wstring WideOf(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int length = LengthFor(utf8.size());
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
    return wide;
}

std::string Utf8Of(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int length = LengthFor(utf16.size());
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}
