/*
 * Writes UTF-8 text to standard output or error, handing it to the console routine when the handle
 * is a console and writing the raw bytes otherwise; it also reports the console window's width.
 * Each call looks up its handle afresh.
 */
#include "cli/TextOutput.h"

#include <windows.h>

#include <string>

#include "cli/windows/ConsoleText.h"

namespace {

constexpr std::size_t kDefaultWidth = 80;
// Largest slice per WriteFile call: 150000 bytes go out as 65536, 65536 and 18928.
constexpr std::size_t kMostAtOnce = 1 << 16;

HANDLE HandleOf(TextStream stream) {
    return ::GetStdHandle(stream == TextStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// A pipe or a file gets the UTF-8 bytes, as on every other system, for the
// program that reads them.
bool WriteBytes(HANDLE handle, std::string_view text) {
    while (!text.empty()) {
        const std::size_t chunk = text.size() < kMostAtOnce ? text.size() : kMostAtOnce;
        DWORD written = 0;
        // A write that reports zero bytes counts as failure, since removing a zero-length prefix
        // would loop forever.
        if (!::WriteFile(handle, text.data(), static_cast<DWORD>(chunk), &written, nullptr) || written == 0) {
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}

}  // namespace

bool WriteText(TextStream stream, std::string_view text) {
    const HANDLE handle = HandleOf(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    if (IsConsole(handle)) return WriteToConsole(handle, text);
    return WriteBytes(handle, text);
}

bool WriteLine(TextStream stream, std::string_view text) {
    std::string line(text);
    line += '\n';
    return WriteText(stream, line);
}

bool IsTerminal(TextStream stream) {
    return IsConsole(HandleOf(stream));
}

std::size_t TerminalColumns(TextStream stream) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(HandleOf(stream), &info)) return kDefaultWidth;
    // The window bounds are inclusive: Left 0 and Right 119 give 120 columns.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? static_cast<std::size_t>(columns) : kDefaultWidth;
}
