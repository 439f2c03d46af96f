/*
 * Writes UTF-8 text to a console as UTF-16 in pieces of bounded size, and tells console handles
 * apart from pipes and files by whether their console mode can be read.
 */
#include "cli/windows/ConsoleText.h"

#include <string>

#include "cli/windows/Utf16Text.h"

namespace {

// Older consoles take at most a few dozen KiB in one call.
constexpr std::size_t kMostAtOnce = 8192;

}  // namespace

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

bool WriteToConsole(HANDLE console, std::string_view utf8) {
    const std::wstring wide = WideOf(utf8);
    std::wstring_view text = wide;
    while (!text.empty()) {
        const std::size_t chunk = text.size() < kMostAtOnce ? text.size() : kMostAtOnce;
        DWORD written = 0;
        // A call that writes nothing counts as a failure too; otherwise the loop would never
        // advance.
        if (!::WriteConsoleW(console, text.data(), static_cast<DWORD>(chunk), &written, nullptr) || written == 0) {
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}
