#include "cli/KeySource.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "cipher/FileDescriptor.h"
#include "cli/KeyRules.h"
#include "cli/LineReader.h"
#include "cli/ShownName.h"
#include "cli/TextOutput.h"

namespace {

KeyResult Failure(std::string text) {
    return {std::nullopt, std::move(text), false};
}

KeyResult Stopped() {
    return {std::nullopt, {}, true};
}

// A line from a file or a pipe: one chance, no confirmation.
KeyResult KeyFromLine(const LineRead& line, const CliTexts& texts, const std::string& unreadable) {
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
    const KeyProblem problem = CheckKeyText(line.text);
    if (problem != KeyProblem::None) return Failure(KeyProblemText(problem, texts));
    return {line.text, {}, false};
}

KeyResult KeyFromFile(const std::string& path, const CliTexts& texts, int stopFd) {
    const std::string unreadable = WithDetail(texts.own[CLI_KEY_FILE_UNREADABLE], ShownName(path));
    // Non-blocking, so that opening a named pipe does not wait for a writer
    // beyond the reach of a stop signal; the read waits in poll instead.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) return Failure(unreadable);
    return KeyFromLine(ReadFirstLine(file.Get(), stopFd), texts, unreadable);
}

// Turns echo off for its lifetime and puts the terminal back as it was on
// every path, also after a stop.
class EchoOff {
public:
    explicit EchoOff(int tty) : m_tty(tty) {
        if (::tcgetattr(tty, &m_saved) != 0) return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK);
        quiet.c_lflag |= ICANON;
        m_active = ::tcsetattr(tty, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (m_active) ::tcsetattr(m_tty, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool IsActive() const { return m_active; }

private:
    int m_tty;
    termios m_saved{};
    bool m_active = false;
};

// One prompt and the line typed after it. The Enter key is not echoed, so
// the line end is written for it.
LineRead Ask(int tty, const std::string& prompt, int stopFd) {
    WriteText(tty, prompt);
    LineRead line = ReadFirstLine(tty, stopFd);
    WriteText(tty, "\n");
    return line;
}

KeyResult KeyFromTerminal(bool confirm, const CliTexts& texts, int stopFd) {
    FileDescriptor tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!tty.IsOpen()) return Failure(texts.own[CLI_NO_TERMINAL]);
    const EchoOff echoOff(tty.Get());
    // A key shown on the screen as it is typed is worse than no prompt.
    if (!echoOff.IsActive()) return Failure(texts.own[CLI_NO_TERMINAL]);

    for (int attempt = 0; attempt < kKeyAttempts; ++attempt) {
        const LineRead first = Ask(tty.Get(), texts.own[CLI_KEY_PROMPT], stopFd);
        if (first.status != LineStatus::Read) return KeyFromLine(first, texts, texts.own[CLI_NO_TERMINAL]);
        const KeyProblem problem = CheckKeyText(first.text);
        if (problem != KeyProblem::None) {
            WriteLine(tty.Get(), KeyProblemText(problem, texts));
            continue;
        }
        if (!confirm) return {first.text, {}, false};
        const LineRead second = Ask(tty.Get(), texts.own[CLI_KEY_PROMPT_AGAIN], stopFd);
        if (second.status != LineStatus::Read) return KeyFromLine(second, texts, texts.own[CLI_NO_TERMINAL]);
        if (second.text == first.text) return {first.text, {}, false};
        WriteLine(tty.Get(), texts.own[CLI_KEYS_DIFFER]);
    }
    return Failure(texts.own[CLI_KEY_ATTEMPTS_USED]);
}

}  // namespace

KeyResult ObtainKey(const CliOptions& options, const CliTexts& texts, int stopFd) {
    if (options.keyFile) return KeyFromFile(*options.keyFile, texts, stopFd);
    if (!::isatty(STDIN_FILENO)) {
        return KeyFromLine(ReadFirstLine(STDIN_FILENO, stopFd), texts, texts.own[CLI_NO_KEY]);
    }
    return KeyFromTerminal(options.command == CliCommand::Encrypt, texts, stopFd);
}
