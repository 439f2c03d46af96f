// The key asked on a terminal: a pseudo-terminal stands in for the user's.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <thread>

#include "cipher/CipherKey.h"
#include "cli/DisplayColumns.h"
#include "lang/CliTextTable.h"
#include "lang/TextTable.h"
#include "tests/cli/CliSandbox.h"
#include "tests/support/ThrottledDisk.h"

namespace {

constexpr auto kPatience = std::chrono::seconds(20);

// What a shell with job control does for the one job it runs: the job in
// a process group of its own, in the foreground; when it stops, the
// terminal back to the shell with the shell's own settings (echo on); then
// what the test commands: 'f' (fg: the job in the foreground again, then
// SIGCONT) or 'k' (`kill %1` on a stopped job: SIGTERM and SIGCONT, the
// job left in the background). Reports go to the test: 'P' the job's
// process id, 'S' a stop and its signal, 'E' the end and its wait status.
struct ShellReport {
    char kind;
    int value;
};

void Report(int reports, char kind, int value) {
    const ShellReport report{kind, value};
    [[maybe_unused]] const ssize_t written = ::write(reports, &report, sizeof report);
}

[[noreturn]] void RunAsShell(std::vector<std::string> args, int commands, int reports) {
    ::signal(SIGTTOU, SIG_IGN);  // so that the shell may take the terminal back
    const pid_t job = ::fork();
    if (job == 0) {
        ::setpgid(0, 0);
        ::tcsetpgrp(STDIN_FILENO, ::getpid());
        ::signal(SIGTTOU, SIG_DFL);
        ::execv(CliPath(), ArgvOf(args).data());
        ::_exit(127);
    }
    ::setpgid(job, job);
    ::tcsetpgrp(STDIN_FILENO, job);
    Report(reports, 'P', job);
    for (;;) {
        int status = 0;
        if (::waitpid(job, &status, WUNTRACED) != job) ::_exit(1);
        if (!WIFSTOPPED(status)) {
            Report(reports, 'E', status);
            ::_exit(0);
        }
        ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
        termios own{};
        ::tcgetattr(STDIN_FILENO, &own);
        own.c_lflag |= ECHO | ICANON;
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &own);
        Report(reports, 'S', WSTOPSIG(status));
        char command = 0;
        if (::read(commands, &command, 1) != 1) ::_exit(1);
        if (command == 'f') {
            ::tcsetpgrp(STDIN_FILENO, job);
            ::kill(-job, SIGCONT);
        } else {
            ::kill(-job, SIGTERM);
            ::kill(-job, SIGCONT);
        }
    }
}

struct SessionOptions {
    std::vector<int> ignoredSignals;  // ignored when it starts, as nohup does
    bool asShellJob = false;          // run by a shell with job control (RunAsShell)
    unsigned short columns = 0;       // the terminal's width; 0 leaves the system's default
};

// zenfil-cli with the pseudo-terminal as its controlling terminal and as
// its standard input, output and error, as in a terminal window.
class TerminalSession {
public:
    TerminalSession(const CliSandbox& sandbox, std::vector<std::string> args, const SessionOptions& options = {}) {
        if (options.asShellJob && (::pipe2(m_commands, O_CLOEXEC) != 0 || ::pipe2(m_reports, O_CLOEXEC) != 0)) return;
        winsize size{24, options.columns, 0, 0};
        m_pid = ::forkpty(&m_master, nullptr, nullptr, options.columns > 0 ? &size : nullptr);
        if (m_pid == 0) {
            if (::chdir(sandbox.Files().c_str()) != 0) ::_exit(127);
            ::setenv("XDG_CONFIG_HOME", sandbox.Config().c_str(), 1);
            for (const int signal : options.ignoredSignals) ::signal(signal, SIG_IGN);
            args.insert(args.begin(), CliPath());
            if (options.asShellJob) RunAsShell(args, m_commands[0], m_reports[1]);
            ::execv(CliPath(), ArgvOf(args).data());
            ::_exit(127);
        }
        if (options.asShellJob) {
            ::close(m_commands[0]);
            ::close(m_reports[1]);
            const std::optional<ShellReport> started = NextReport();
            if (started && started->kind == 'P') m_job = started->value;
        }
    }
    ~TerminalSession() {
        if (m_job > 0) ::kill(-m_job, SIGKILL);
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        for (const int fd : {m_master, m_commands[1], m_reports[0]}) {
            if (fd >= 0) ::close(fd);
        }
    }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    bool Started() const { return m_pid > 0; }

    // Waits until the text appears after what earlier waits matched.
    bool WaitFor(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            const auto found = m_seen.find(text, m_matched);
            if (found != std::string::npos) {
                m_matched = found + text.size();
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline || !ReadSome(100)) {
                ADD_FAILURE() << "waited for \"" << text << "\"; the terminal showed:\n" << m_seen;
                return false;
            }
        }
    }

    // Waits as WaitFor does and gives what came between the end of the
    // last match and this one.
    std::optional<std::string> TakeUpTo(const std::string& text) {
        const std::size_t from = m_matched;
        if (!WaitFor(text)) return std::nullopt;
        return m_seen.substr(from, m_matched - text.size() - from);
    }

    // Keys as typed: Enter sends a carriage return.
    void Type(const std::string& keys) {
        ASSERT_EQ(::write(m_master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads to the end and returns the exit status.
    int Finish() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline && ReadSome(100)) {}
        if (m_job <= 0) return Reap();
        // The shell tells how its job ended; a job that stopped again on
        // its way out (SIGTTOU) has not ended.
        const std::optional<ShellReport> report = NextReport();
        if (!report || report->kind != 'E') {
            ADD_FAILURE() << "the job did not end: " << (report ? report->kind : '-') << " "
                          << (report ? report->value : 0);
            return -1;
        }
        m_endingSignal = EndingSignalOf(report->value);
        return ExitStatusOf(report->value);
    }

    // As a shell's job: the signal that stopped it, 0 when it did not stop.
    int WaitForStop() {
        const std::optional<ShellReport> report = NextReport();
        return report && report->kind == 'S' ? report->value : 0;
    }
    void Foreground() { Command('f'); }
    void KillInTheBackground() { Command('k'); }

    // Closes the terminal, as closing its window does, and returns the exit
    // status once the program has ended.
    int HangUp() {
        ::close(m_master);
        m_master = -1;
        return Reap();
    }

    // The signal that ended the program; 0 when it exited.
    int EndingSignal() const { return m_endingSignal; }

    const std::string& Seen() const { return m_seen; }

    // The terminal's settings, as the program left them.
    bool Echoes() const {
        termios settings{};
        return ::tcgetattr(m_master, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }

private:
    // False once the terminal has closed.
    bool ReadSome(int milliseconds) {
        pollfd watched{m_master, POLLIN, 0};
        if (::poll(&watched, 1, milliseconds) <= 0) return true;
        char chunk[4096];
        const ssize_t got = ::read(m_master, chunk, sizeof chunk);
        if (got <= 0) return got < 0 && errno == EINTR;
        m_seen.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    // The status as a shell tells it; a program that has not ended within
    // the patience is killed.
    int Reap() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        int waitStatus = 0;
        while (::waitpid(m_pid, &waitStatus, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) ::kill(m_pid, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_reaped = true;
        m_endingSignal = EndingSignalOf(waitStatus);
        return ExitStatusOf(waitStatus);
    }

    std::optional<ShellReport> NextReport() {
        pollfd ready{m_reports[0], POLLIN, 0};
        ShellReport report{};
        const int patience = static_cast<int>(std::chrono::milliseconds(kPatience).count());
        if (::poll(&ready, 1, patience) <= 0 || ::read(m_reports[0], &report, sizeof report) != sizeof report) {
            return std::nullopt;
        }
        return report;
    }

    void Command(char command) { ASSERT_EQ(::write(m_commands[1], &command, 1), 1); }

    pid_t m_pid = -1;
    pid_t m_job = -1;  // as a shell's job: the program, a grandchild
    int m_master = -1;
    int m_commands[2] = {-1, -1};
    int m_reports[2] = {-1, -1};
    bool m_reaped = false;
    int m_endingSignal = 0;
    std::string m_seen;
    std::size_t m_matched = 0;
};

const CliTextTable& kOwn = g_cliTextEnglish;

// The bytes done, as each of the next few drawings of the progress line
// shows them ("... [###-------]  30%  1.2 GiB / 4.0 GiB ..."): the line
// is redrawn on a clock whether or not the job moved, so only what it
// shows tells whether the count follows the job.
std::set<std::string> BytesDoneInDraws(TerminalSession& terminal, const std::string& lineStart, int draws) {
    std::set<std::string> shown;
    for (int draw = 0; draw < draws; ++draw) {
        if (!terminal.WaitFor("\r" + lineStart) || !terminal.WaitFor("%  ")) break;
        const std::optional<std::string> done = terminal.TakeUpTo(" / ");
        if (!done) break;
        shown.insert(*done);
    }
    return shown;
}

class CliTerminal : public ::testing::Test {
protected:
    void SetUp() override { sandbox.Write("plan.txt", "the plan, in plain text"); }

    std::string EncipheredPlan(const char* key) const {
        return EncipheredBytes(sandbox.Read("plan.txt"), *CipherKey::FromTypedText(key));
    }

    CliSandbox sandbox;
};

TEST_F(CliTerminal, EncipheringAsksTwiceWithoutEcho) {
    TerminalSession terminal(sandbox, {"encrypt", "plan.txt"});
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT]));
    terminal.Type("Tajný kľúč\r");
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT_AGAIN]));
    terminal.Type("Tajný kľúč\r");
    EXPECT_EQ(terminal.Finish(), 0) << terminal.Seen();

    EXPECT_EQ(terminal.Seen().find("Tajn"), std::string::npos) << "the key was shown:\n" << terminal.Seen();
    EXPECT_NE(terminal.Seen().find("plan.txt: " + g_textEnglish[TXT_ENCRYPTED]), std::string::npos);
    EXPECT_TRUE(terminal.Echoes()) << "echo is back on afterwards";
    EXPECT_EQ(sandbox.Read("koD_plan.txt"), EncipheredPlan("Tajný kľúč"));
}

TEST_F(CliTerminal, AMismatchAsksAgain) {
    TerminalSession terminal(sandbox, {"encrypt", "plan.txt"});
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT]));
    terminal.Type("first key\r");
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT_AGAIN]));
    terminal.Type("first kex\r");
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEYS_DIFFER]));
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT]));
    terminal.Type("second key\r");
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT_AGAIN]));
    terminal.Type("second key\r");
    EXPECT_EQ(terminal.Finish(), 0) << terminal.Seen();
    EXPECT_EQ(sandbox.Read("koD_plan.txt"), EncipheredPlan("second key"));
}

TEST_F(CliTerminal, GivesUpAfterAFewBadKeysAndTouchesNothing) {
    TerminalSession terminal(sandbox, {"encrypt", "plan.txt"});
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT]));
    terminal.Type("ab\r");
    ASSERT_TRUE(terminal.WaitFor(g_textEnglish[TXT_KEY_TOO_SHORT]));
    for (int attempt = 1; attempt < 3; ++attempt) {
        ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT]));
        terminal.Type("one key\r");
        ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT_AGAIN]));
        terminal.Type("another\r");
        ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEYS_DIFFER]));
    }
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_ATTEMPTS_USED]));
    EXPECT_EQ(terminal.Finish(), 1);
    EXPECT_TRUE(terminal.Echoes());
    EXPECT_EQ(sandbox.Entries(), std::vector<std::string>{"plan.txt"});
}

TEST_F(CliTerminal, DecipheringAsksOnce) {
    sandbox.Write("koD_plan.txt", EncipheredPlan("one key"));
    TerminalSession terminal(sandbox, {"decrypt", "koD_plan.txt"});
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT]));
    terminal.Type("one key\r");
    EXPECT_EQ(terminal.Finish(), 0) << terminal.Seen();
    EXPECT_EQ(terminal.Seen().find(kOwn[CLI_KEY_PROMPT_AGAIN]), std::string::npos);
    EXPECT_EQ(sandbox.Read("DekoD_koD_plan.txt"), sandbox.Read("plan.txt"));
}

// A signal ends the program by that signal once the terminal is back, so
// that a shell stops a loop that runs it; Ctrl-\\ is a stop like Ctrl-C, not
// a core dump with echo left off.
TEST_F(CliTerminal, CtrlCCtrlBackslashOrCtrlDAtThePromptEndsWithTheTerminalRestored) {
    struct Case {
        const char* keys;
        int status;
        int signal;  // the signal that ends the program; 0: it exits
    };
    const Case cases[] = {
        {"\x03", 130, SIGINT},     {"\x04", 1, 0}, {"abc\x03", 130, SIGINT}, {"\x1c", 131, SIGQUIT},
        {"abc\x1c", 131, SIGQUIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.keys)));
        TerminalSession terminal(sandbox, {"encrypt", "plan.txt"});
        ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT]));
        terminal.Type(c.keys);
        EXPECT_EQ(terminal.Finish(), c.status) << terminal.Seen();
        EXPECT_EQ(terminal.EndingSignal(), c.signal);
        EXPECT_TRUE(terminal.Echoes());
        EXPECT_EQ(sandbox.Entries(), std::vector<std::string>{"plan.txt"});
    }
}

// A closed terminal window ends the program as its hang-up signal does, not
// as a key that was never given; with the signal ignored (nohup), the
// terminal's end is seen all the same.
TEST_F(CliTerminal, AHungUpTerminalAtThePromptEndsAsTheHangUpSignalDoes) {
    struct Case {
        const char* what;
        std::vector<int> ignored;
        int status;
        int signal;
    };
    const Case cases[] = {
        {"as started from a terminal", {}, 129, SIGHUP},
        {"with the hang-up ignored", {SIGHUP}, 129, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalSession terminal(sandbox, {"decrypt", "koD_plan.txt"}, {c.ignored});
        ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT]));
        EXPECT_EQ(terminal.HangUp(), c.status);
        EXPECT_EQ(terminal.EndingSignal(), c.signal);
        EXPECT_EQ(sandbox.Entries(), std::vector<std::string>{"plan.txt"});
    }
}

// --key-file /dev/tty (or /dev/stdin on a terminal) asks as the terminal
// does, without echo, instead of reading a key typed in plain sight.
TEST_F(CliTerminal, AKeyFileThatIsTheTerminalAsksWithoutEcho) {
    for (const char* keyFile : {"/dev/tty", "/dev/stdin"}) {
        SCOPED_TRACE(keyFile);
        std::filesystem::remove(sandbox.Files() / "koD_plan.txt");
        TerminalSession terminal(sandbox, {"encrypt", "--key-file", keyFile, "plan.txt"});
        ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT]));
        terminal.Type("Tajný kľúč\r");
        ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT_AGAIN]));
        terminal.Type("Tajný kľúč\r");
        EXPECT_EQ(terminal.Finish(), 0) << terminal.Seen();
        EXPECT_EQ(terminal.Seen().find("Tajn"), std::string::npos) << "the key was shown:\n" << terminal.Seen();
        EXPECT_TRUE(terminal.Echoes());
        EXPECT_EQ(sandbox.Read("koD_plan.txt"), EncipheredPlan("Tajný kľúč"));
    }
}

// Ctrl-Z at the prompt, then fg: the shell turned echo back on for itself
// meanwhile, so the program must turn it off again before the key is typed,
// and show its prompt again, as the line typed so far went with the stop.
TEST_F(CliTerminal, CtrlZAndFgAtThePromptKeepTheKeyHidden) {
    TerminalSession terminal(sandbox, {"encrypt", "plan.txt"}, {{}, true});
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT]));
    terminal.Type("Taj\x1a");
    ASSERT_EQ(terminal.WaitForStop(), SIGTSTP) << terminal.Seen();
    EXPECT_TRUE(terminal.Echoes()) << "the shell's settings while the program is stopped";

    terminal.Foreground();
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT])) << "the prompt again";
    terminal.Type("Tajný kľúč\r");
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT_AGAIN]));
    terminal.Type("Tajný kľúč\r");
    EXPECT_EQ(terminal.Finish(), 0) << terminal.Seen();
    EXPECT_EQ(terminal.Seen().find("Tajn"), std::string::npos) << "the key was shown:\n" << terminal.Seen();
    EXPECT_EQ(sandbox.Read("koD_plan.txt"), EncipheredPlan("Tajný kľúč"));
}

// Ctrl-Z at the prompt, then `kill %1`: the program ends by the signal from
// the background, without stopping again to put the terminal back, which
// is the shell's by then.
TEST_F(CliTerminal, CtrlZThenKillAtThePromptEndsTheProgram) {
    TerminalSession terminal(sandbox, {"encrypt", "plan.txt"}, {{}, true});
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitFor(kOwn[CLI_KEY_PROMPT]));
    terminal.Type("\x1a");
    ASSERT_EQ(terminal.WaitForStop(), SIGTSTP) << terminal.Seen();
    terminal.KillInTheBackground();
    EXPECT_EQ(terminal.Finish(), 143) << terminal.Seen();
    EXPECT_EQ(terminal.EndingSignal(), SIGTERM);
    EXPECT_TRUE(terminal.Echoes());
    EXPECT_EQ(sandbox.Entries(), std::vector<std::string>{"plan.txt"});
}

// On a disk that takes its writes at the rate of a slow USB stick, the line
// keeps moving while the disk works, and Ctrl-C typed on the terminal ends
// the job with nothing left.
TEST(CliSlowDisk, TheLineMovesWhileTheDiskWorksAndCtrlCLeavesNothing) {
    constexpr std::uint64_t kFileSize = std::uint64_t{64} << 20;
    std::string whyNot;
    const auto disk = ThrottledDisk::Make(std::uint64_t{256} << 20, std::uint64_t{16} << 20, whyNot);
    if (!disk) GTEST_SKIP() << "needs a throttled loop device: " << whyNot;
    const CliSandbox sandbox(disk->Folder());
    // Holes: the source costs the slow disk nothing to make.
    { std::ofstream large(sandbox.Files() / "large.bin"); }
    std::filesystem::resize_file(sandbox.Files() / "large.bin", kFileSize);
    sandbox.Write("koD_large.bin", "an older output");
    sandbox.WriteKeyFile("key", "secret\n");
    const auto before = sandbox.Entries();
    disk->Settle();
    const std::uint64_t freeBefore = disk->FreeBytes();

    TerminalSession terminal(sandbox, {"encrypt", "--key-file", "key", "large.bin"});
    ASSERT_TRUE(terminal.Started());
    const std::set<std::string> shown = BytesDoneInDraws(terminal, kOwn[CLI_ENCRYPTING] + " large.bin [", 4);
    EXPECT_GE(shown.size(), 3u) << "the bytes done stood still: " << testing::PrintToString(shown);
    EXPECT_LT(disk->BytesWritten(), kFileSize) << "the line moved while the disk was still at work";
    terminal.Type("\x03");
    EXPECT_EQ(terminal.Finish(), 130) << terminal.Seen();
    EXPECT_EQ(terminal.EndingSignal(), SIGINT) << "the program ends by the signal, so a shell loop stops";
    EXPECT_NE(terminal.Seen().find(g_textEnglish[TXT_STOPPED]), std::string::npos) << terminal.Seen();
    EXPECT_EQ(sandbox.Entries(), before) << "no output, no temporary file";
    EXPECT_EQ(sandbox.Read("koD_large.bin"), "an older output");
    disk->Settle();
    EXPECT_GE(disk->FreeBytes() + (std::uint64_t{1} << 20), freeBefore) << "the space comes back";
}

// Any machine: a file large enough that the job is still at work after a
// few drawings of the line, each of which must show more bytes done; then
// Ctrl-C, and nothing is left.
TEST_F(CliTerminal, TheLineCountsTheBytesAsTheJobGoes) {
    // Holes: the source costs nothing to make or read; the job is stopped
    // long before it has written all of it, but the space must be there.
    constexpr std::uint64_t kFileSize = std::uint64_t{4} << 30;
    if (std::filesystem::space(sandbox.Files()).available < 2 * kFileSize)
        GTEST_SKIP() << "less than " << (2 * kFileSize >> 30) << " GiB free in " << sandbox.Files();
    { std::ofstream large(sandbox.Files() / "large.bin"); }
    std::filesystem::resize_file(sandbox.Files() / "large.bin", kFileSize);
    sandbox.WriteKeyFile("key", "secret\n");
    const auto before = sandbox.Entries();

    TerminalSession terminal(sandbox, {"encrypt", "--key-file", "key", "large.bin"});
    ASSERT_TRUE(terminal.Started());
    const std::set<std::string> shown = BytesDoneInDraws(terminal, kOwn[CLI_ENCRYPTING] + " large.bin [", 4);
    terminal.Type("\x03");
    terminal.Finish();
    EXPECT_GE(shown.size(), 3u) << "the bytes done stood still: " << testing::PrintToString(shown);
    EXPECT_EQ(sandbox.Entries(), before) << "no output, no temporary file";
}

// A name of wide characters is cut by columns, not characters: every redraw
// of its line fits the terminal's width, so it stays one line redrawn in
// place instead of a new line each time.
TEST(CliSlowDisk, AWideNamesProgressLineStaysOneLineOnANarrowTerminal) {
    constexpr unsigned short kColumns = 100;
    const std::string name = "日本語のファイル名と、とても長い名前の文書です😀😀.bin";
    std::string whyNot;
    const auto disk = ThrottledDisk::Make(std::uint64_t{256} << 20, std::uint64_t{16} << 20, whyNot);
    if (!disk) GTEST_SKIP() << "needs a throttled loop device: " << whyNot;
    const CliSandbox sandbox(disk->Folder());
    { std::ofstream large(sandbox.Files() / name); }
    std::filesystem::resize_file(sandbox.Files() / name, std::uint64_t{64} << 20);
    sandbox.WriteKeyFile("key", "secret\n");
    disk->Settle();

    SessionOptions narrow;
    narrow.columns = kColumns;
    TerminalSession terminal(sandbox, {"encrypt", "--key-file", "key", name}, narrow);
    ASSERT_TRUE(terminal.Started());
    for (int redraw = 0; redraw < 3; ++redraw) {
        ASSERT_TRUE(terminal.WaitFor("\r" + kOwn[CLI_ENCRYPTING] + " …"));
    }
    terminal.Type("\x03");
    EXPECT_EQ(terminal.Finish(), 130) << terminal.Seen();

    const std::string& seen = terminal.Seen();
    const std::size_t outcome = seen.rfind("\r\033[K");
    ASSERT_NE(outcome, std::string::npos) << seen;
    EXPECT_EQ(seen.substr(0, outcome).find('\n'), std::string::npos) << "no line end before the outcome: " << seen;
    int lines = 0;
    for (std::size_t start = seen.find("\r" + kOwn[CLI_ENCRYPTING]); start < outcome;
         start = seen.find("\r" + kOwn[CLI_ENCRYPTING], start + 1)) {
        const std::size_t end = seen.find("\033[K", start);
        const std::string line = seen.substr(start + 1, end - start - 1);
        EXPECT_LT(DisplayColumns(line), kColumns) << line;
        EXPECT_TRUE(line.find("名前の文書です😀😀.bin [") != std::string::npos) << "the end of the name shows: " << line;
        ++lines;
    }
    EXPECT_GE(lines, 3);
}

}  // namespace
