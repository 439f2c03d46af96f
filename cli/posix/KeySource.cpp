#include "cli/KeySource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "cipher/FileDescriptor.h"
#include "cipher/LinkRuleWalk.h"
#include "cli/KeyRules.h"
#include "cli/ShownName.h"
#include "cli/posix/DescriptorKeySource.h"
#include "cli/posix/DescriptorText.h"
#include "cli/posix/LineReader.h"
#include "cli/posix/QuietTerminal.h"
#include "cli/posix/StopFd.h"

namespace {

KeyResult Failure(std::string text) {
    return {std::nullopt, std::move(text), false, false};
}

KeyResult Stopped() {
    return {std::nullopt, {}, true, false};
}

KeyResult HungUp() {
    return {std::nullopt, {}, false, true};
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

// One prompt and the line typed after it. The Enter key is not echoed, so
// the line end is written for it.
LineRead Ask(QuietTerminal& quiet, int tty, const std::string& prompt, int stopFd) {
    quiet.ShowPrompt(prompt);
    LineRead line = ReadFirstLine(tty, stopFd);
    WriteText(tty, "\n");
    return line;
}

// A prompt that got no line: the terminal went away, a stop, or Ctrl-D.
KeyResult NoLineTyped(LineRead&& line, int tty, const CliTexts& texts) {
    if (line.status != LineStatus::Stopped && TerminalHungUp(tty)) return HungUp();
    return KeyFromLine(std::move(line), texts, texts.own[CLI_NO_TERMINAL]);
}

KeyResult KeyFromTerminal(int tty, bool confirm, const CliTexts& texts, int stopFd) {
    QuietTerminal quiet(tty);
    // A key shown on the screen as it is typed is worse than no prompt.
    if (!quiet.IsActive()) return Failure(texts.own[CLI_NO_TERMINAL]);

    for (int attempt = 0; attempt < kKeyAttempts; ++attempt) {
        LineRead first = Ask(quiet, tty, texts.own[CLI_KEY_PROMPT], stopFd);
        if (first.status != LineStatus::Read) return NoLineTyped(std::move(first), tty, texts);
        const KeyProblem problem = CheckKeyText(first.text.Text());
        if (problem != KeyProblem::None) {
            WriteLine(tty, KeyProblemText(problem, texts));
            continue;
        }
        if (!confirm) return Key(std::move(first));
        LineRead second = Ask(quiet, tty, texts.own[CLI_KEY_PROMPT_AGAIN], stopFd);
        if (second.status != LineStatus::Read) return NoLineTyped(std::move(second), tty, texts);
        if (second.text.Text() == first.text.Text()) return Key(std::move(first));
        WriteLine(tty, texts.own[CLI_KEYS_DIFFER]);
    }
    return Failure(texts.own[CLI_KEY_ATTEMPTS_USED]);
}

KeyResult KeyFromControllingTerminal(bool confirm, const CliTexts& texts, int stopFd) {
    FileDescriptor tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!tty.IsOpen()) return Failure(texts.own[CLI_NO_TERMINAL]);
    return KeyFromTerminal(tty.Get(), confirm, texts, stopFd);
}

// The owner, and for a plain file the bits, that would let someone else put
// in their key or read the user's; nullopt when it is private. The owner is
// judged for every kind of file: another user's named pipe hands over
// whatever they write into it. The user's own pipes (/dev/stdin, <(...)
// and mkfifo's) and root's devices pass.
std::optional<CliTextSlot> WhyNotPrivate(const struct stat& status) {
    if (!BelongsToThemOrRoot(status, ::geteuid())) return CLI_KEY_FILE_NOT_YOURS;
    if (S_ISREG(status.st_mode) && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) return CLI_KEY_FILE_OPEN_TO_OTHERS;
    return std::nullopt;
}

KeyResult KeyFromFile(const std::string& path, bool confirm, const CliTexts& texts, int stopFd) {
    const std::string unreadable = WithDetail(texts.own[CLI_KEY_FILE_UNREADABLE], ShownName(path));
    // Non-blocking, so that opening a named pipe does not wait for a writer
    // beyond the reach of a stop signal; the read waits in poll instead.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) return Failure(unreadable);
    if (::isatty(file.Get())) {
        // The prompt is written to it as well: opened again for both ways.
        FileDescriptor tty(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (!tty.IsOpen()) return KeyFromControllingTerminal(confirm, texts, stopFd);
        return KeyFromTerminal(tty.Get(), confirm, texts, stopFd);
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) return Failure(unreadable);
    if (const std::optional<CliTextSlot> why = WhyNotPrivate(status)) {
        return Failure(WithDetail(texts.own[*why], ShownName(path)));
    }
    return KeyFromLine(ReadFirstLine(file.Get(), stopFd), texts, unreadable);
}

}  // namespace

KeyResult ObtainKey(const CliOptions& options, const CliTexts& texts, int stopFd) {
    const bool confirm = options.command == CliCommand::Encrypt;
    if (options.keyFile) return KeyFromFile(*options.keyFile, confirm, texts, stopFd);
    if (!::isatty(STDIN_FILENO)) {
        return KeyFromLine(ReadFirstLine(STDIN_FILENO, stopFd), texts, texts.own[CLI_NO_KEY]);
    }
    return KeyFromControllingTerminal(confirm, texts, stopFd);
}

KeyResult ObtainKey(const CliOptions& options, const CliTexts& texts, const StopSignals& stops) {
    return ObtainKey(options, texts, StopFdOf(stops));
}
