#include "cli/windows/LineReader.h"

#include <string>
#include <string_view>

#include "cipher/WipeMemory.h"

namespace {

constexpr std::size_t kLongestLine = 4096;
// A pipe cannot be waited on; while it has nothing to read, the stop is
// looked at this often.
constexpr DWORD kPipeLookInterval = 20;
// Ctrl+C cuts a console read short before its handler has set the stop.
constexpr DWORD kStopAfterCtrlC = 1000;
constexpr wchar_t kEndOfInput = 0x1A;  // Ctrl+Z

bool StopAsked(HANDLE stopEvent, DWORD wait = 0) {
    return stopEvent != nullptr && ::WaitForSingleObject(stopEvent, wait) == WAIT_OBJECT_0;
}

enum class Ready {
    Input,
    Ended,
    Stopped,
    Failed
};

// A pipe's writer may take its time; a file or a device is read at once.
// A pipe that cannot be looked into (Wine's stand-in for a Unix pipe) is
// read as it comes: a stop is then heard once the line has come, and a
// second Ctrl+C ends the program meanwhile.
Ready WaitForPipe(HANDLE pipe, HANDLE stopEvent) {
    for (;;) {
        if (StopAsked(stopEvent)) return Ready::Stopped;
        DWORD available = 0;
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
            return ::GetLastError() == ERROR_BROKEN_PIPE ? Ready::Ended : Ready::Input;
        }
        if (available > 0) return Ready::Input;
        if (StopAsked(stopEvent, kPipeLookInterval)) return Ready::Stopped;
    }
}

Ready WaitForInput(HANDLE input, HANDLE stopEvent) {
    if (::GetFileType(input) == FILE_TYPE_PIPE) return WaitForPipe(input, stopEvent);
    return StopAsked(stopEvent) ? Ready::Stopped : Ready::Input;
}

void DropLineEnd(std::string& text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
}

// The part of the input just read; wiped when it ends.
template <typename Unit>
struct Chunk {
    Unit units[256];
    ~Chunk() { WipeMemory(units, sizeof units); }
};

// The typed line before its conversion; wiped when it ends.
struct WideLine {
    wchar_t units[kLongestLine];
    std::size_t size = 0;
    ~WideLine() { WipeMemory(units, sizeof units); }
};

LineStatus StatusOf(Ready ready) {
    switch (ready) {
    case Ready::Ended:
        return LineStatus::Ended;
    case Ready::Stopped:
        return LineStatus::Stopped;
    case Ready::Failed:
    case Ready::Input:
        break;
    }
    return LineStatus::Failed;
}

// Converted straight into the key's own buffer, which has room for it.
void AppendUtf8(std::string& text, const WideLine& line) {
    if (line.size == 0) return;
    const int units = static_cast<int>(line.size);
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, line.units, units, nullptr, 0, nullptr, nullptr);
    if (needed <= 0 || text.size() + static_cast<std::size_t>(needed) > text.capacity()) return;
    const std::size_t start = text.size();
    text.resize(start + static_cast<std::size_t>(needed));
    ::WideCharToMultiByte(CP_UTF8, 0, line.units, units, text.data() + start, needed, nullptr, nullptr);
}

}  // namespace

LineRead ReadFirstLine(HANDLE input, HANDLE stopEvent) {
    Chunk<char> chunk;
    // Room for the longest line at once: a buffer that grew would free a
    // part of the key unwiped.
    LineRead line{LineStatus::Failed, SecretText(kLongestLine + sizeof chunk.units)};
    std::string& text = line.text.Text();
    while (text.size() < kLongestLine) {
        const Ready ready = WaitForInput(input, stopEvent);
        if (ready == Ready::Ended) break;
        if (ready != Ready::Input) {
            line.status = StatusOf(ready);
            return line;
        }
        DWORD got = 0;
        if (!::ReadFile(input, chunk.units, sizeof chunk.units, &got, nullptr)) {
            if (::GetLastError() == ERROR_BROKEN_PIPE) break;
            line.status = LineStatus::Failed;
            return line;
        }
        if (got == 0) break;
        const std::string_view read(chunk.units, got);
        const std::size_t end = read.find('\n');
        text.append(read.substr(0, end == std::string_view::npos ? read.size() : end + 1));
        if (end != std::string_view::npos) break;
    }
    if (text.empty()) {
        line.status = LineStatus::Ended;
        return line;
    }
    DropLineEnd(text);
    line.status = LineStatus::Read;
    return line;
}

LineRead ReadConsoleLine(HANDLE console, HANDLE stopEvent) {
    WideLine wide;
    // Each UTF-16 unit becomes at most three bytes.
    LineRead line{LineStatus::Failed, SecretText(3 * kLongestLine)};
    while (wide.size < kLongestLine) {
        const HANDLE waited[] = {stopEvent, console};
        const DWORD count = stopEvent != nullptr ? 2 : 1;
        const DWORD ready =
            ::WaitForMultipleObjects(count, stopEvent != nullptr ? waited : waited + 1, FALSE, INFINITE);
        if (stopEvent != nullptr && ready == WAIT_OBJECT_0) {
            line.status = LineStatus::Stopped;
            return line;
        }
        if (ready == WAIT_FAILED) return line;
        DWORD got = 0;
        const auto room = static_cast<DWORD>(kLongestLine - wide.size);
        const bool read = ::ReadConsoleW(console, wide.units + wide.size, room, &got, nullptr) != 0;
        if (!read || got == 0) {
            // Cut short by Ctrl+C or Ctrl+Break (as nothing read, or as a
            // failed read, depending on the console): a stop, or else
            // nothing.
            if (StopAsked(stopEvent, kStopAfterCtrlC)) {
                line.status = LineStatus::Stopped;
                return line;
            }
            if (!read) return line;
            continue;
        }
        wide.size += got;
        if (wide.units[0] == kEndOfInput) {
            line.status = LineStatus::Ended;
            return line;
        }
        if (std::wstring_view(wide.units, wide.size).find(L'\n') != std::wstring_view::npos) break;
    }
    std::wstring_view typed(wide.units, wide.size);
    const std::size_t end = typed.find(L'\n');
    wide.size = end == std::wstring_view::npos ? wide.size : end;
    if (wide.size > 0 && wide.units[wide.size - 1] == L'\r') --wide.size;
    AppendUtf8(line.text.Text(), wide);
    line.status = LineStatus::Read;
    return line;
}
