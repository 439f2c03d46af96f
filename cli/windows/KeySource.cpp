#include "cli/KeySource.h"

#include <windows.h>

#include <utility>

#include "cli/KeyRules.h"
#include "cli/ShownName.h"
#include "cli/windows/ConsoleText.h"
#include "cli/windows/KeyFileAccess.h"
#include "cli/windows/LineReader.h"
#include "cli/windows/OwnedHandle.h"
#include "cli/windows/QuietConsole.h"
#include "cli/windows/StopEvent.h"
#include "cli/windows/Utf16Text.h"

namespace {

KeyResult Failure(std::string text) {
    return {std::nullopt, std::move(text), false, false};
}

KeyResult Stopped() {
    return {std::nullopt, {}, true, false};
}

KeyResult Key(LineRead&& line) {
    return {std::move(line.text), {}, false, false};
}

// A line from a file or a pipe: one chance, no confirmation.
KeyResult KeyFromLine(LineRead&& line, const CliTexts& texts, const std::string& unreadable) {
    switch (line.status) {
    case LineStatus::Stopped:
        return Stopped();
    case LineStatus::Ended:
        return Failure(texts.own[CLI_NO_KEY]);
    case LineStatus::Failed:
        return Failure(unreadable);
    case LineStatus::Read:
        break;
    }
    const KeyProblem problem = CheckKeyText(line.text.Text());
    if (problem != KeyProblem::None) return Failure(KeyProblemText(problem, texts));
    return Key(std::move(line));
}

// The console itself, whatever standard input and output are: the key is
// asked of the person at it, as a terminal program asks at /dev/tty.
struct Console {
    OwnedHandle input{::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr)};
    OwnedHandle screen{::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr)};
};

// One prompt and the line typed after it. The Enter key is not echoed, so
// the line end is written for it.
LineRead Ask(const Console& console, const std::string& prompt, HANDLE stopEvent) {
    WriteToConsole(console.screen.Get(), prompt);
    LineRead line = ReadConsoleLine(console.input.Get(), stopEvent);
    WriteToConsole(console.screen.Get(), "\n");
    return line;
}

void Tell(const Console& console, const std::string& text) {
    WriteToConsole(console.screen.Get(), text + "\n");
}

KeyResult KeyFromConsole(bool confirm, const CliTexts& texts, HANDLE stopEvent) {
    const Console console;
    if (!console.input.IsOpen() || !console.screen.IsOpen()) return Failure(texts.own[CLI_NO_TERMINAL]);
    const QuietConsole quiet(console.input.Get());
    // A key shown on the screen as it is typed is worse than no prompt.
    if (!quiet.IsActive()) return Failure(texts.own[CLI_NO_TERMINAL]);

    for (int attempt = 0; attempt < kKeyAttempts; ++attempt) {
        LineRead first = Ask(console, texts.own[CLI_KEY_PROMPT], stopEvent);
        if (first.status != LineStatus::Read) return KeyFromLine(std::move(first), texts, texts.own[CLI_NO_TERMINAL]);
        const KeyProblem problem = CheckKeyText(first.text.Text());
        if (problem != KeyProblem::None) {
            Tell(console, KeyProblemText(problem, texts));
            continue;
        }
        if (!confirm) return Key(std::move(first));
        LineRead second = Ask(console, texts.own[CLI_KEY_PROMPT_AGAIN], stopEvent);
        if (second.status != LineStatus::Read) {
            return KeyFromLine(std::move(second), texts, texts.own[CLI_NO_TERMINAL]);
        }
        if (second.text.Text() == first.text.Text()) return Key(std::move(first));
        Tell(console, texts.own[CLI_KEYS_DIFFER]);
    }
    return Failure(texts.own[CLI_KEY_ATTEMPTS_USED]);
}

KeyResult KeyFromFile(const std::string& path, bool confirm, const CliTexts& texts, HANDLE stopEvent) {
    const std::string unreadable = WithDetail(texts.own[CLI_KEY_FILE_UNREADABLE], ShownName(path));
    // Others may go on reading it, never change it while it is read.
    const OwnedHandle file(::CreateFileW(WideOf(path).c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) return Failure(unreadable);
    // CON or CONIN$: the key is asked on the console.
    if (IsConsole(file.Get())) return KeyFromConsole(confirm, texts, stopEvent);
    if (::GetFileType(file.Get()) == FILE_TYPE_DISK) {
        if (const std::optional<CliTextSlot> why = WhyKeyFileNotPrivate(file.Get())) {
            return Failure(WithDetail(texts.own[*why], ShownName(path)));
        }
    }
    return KeyFromLine(ReadFirstLine(file.Get(), stopEvent), texts, unreadable);
}

}  // namespace

KeyResult ObtainKey(const CliOptions& options, const CliTexts& texts, const StopSignals& stops) {
    const HANDLE stopEvent = StopEventOf(stops);
    const bool confirm = options.command == CliCommand::Encrypt;
    if (options.keyFile) return KeyFromFile(*options.keyFile, confirm, texts, stopEvent);
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (!IsConsole(input)) return KeyFromLine(ReadFirstLine(input, stopEvent), texts, texts.own[CLI_NO_KEY]);
    return KeyFromConsole(confirm, texts, stopEvent);
}
