#pragma once

#include <termios.h>

#include <string>

// The terminal with echo off while a key is typed on it, kept so through
// job control. The shell puts its own settings back when the program is
// stopped (Ctrl-Z) and may not give the program's back when it continues,
// so the stop signal's watcher calls in here: before the program stops the
// terminal is put back as the user had it, and when it continues in the
// foreground echo goes off again and the prompt is shown again.
//
// The terminal is changed with SIGTTOU blocked: a program put in the
// background and then ended (Ctrl-Z, `kill %1`) must not stop again on
// its way out. From the background it leaves the terminal alone, as the
// shell has it then.
//
// One at a time: the watcher acts on the one that is alive.
class QuietTerminal {
public:
    explicit QuietTerminal(int tty);
    ~QuietTerminal();
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

    // False when echo could not be turned off: a key shown as it is typed
    // is worse than no prompt.
    bool IsActive() const { return m_active; }

    // Writes the prompt, which is shown again after a stop.
    void ShowPrompt(const std::string& prompt);

    // For the signal watcher, on its own thread. Each does nothing when no
    // key is being asked for.
    static void PutBackBeforeStop();
    static void QuietenAfterContinue();

private:
    void PutBack();
    termios QuietSettings() const;
    bool InForeground() const;

    int m_tty;
    termios m_saved{};
    bool m_active = false;
    bool m_quiet = false;  // echo is off now, by our doing
    std::string m_prompt;
};

// The terminal has hung up (its window closed, the connection gone), as
// opposed to an input that merely ended (Ctrl-D).
bool TerminalHungUp(int tty);
