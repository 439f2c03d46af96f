#include "cli/posix/QuietTerminal.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <mutex>

#include "cli/posix/DescriptorText.h"

namespace {

std::mutex g_lock;                   // guards the terminal and g_current
QuietTerminal* g_current = nullptr;  // the one asking for a key

// A change of the terminal's settings by a process in the background would
// stop it with SIGTTOU; blocked, the change is made.
bool SetSettings(int tty, const termios& settings) {
    sigset_t ttou{};
    sigset_t previous{};
    ::sigemptyset(&ttou);
    ::sigaddset(&ttou, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &ttou, &previous);
    const bool done = ::tcsetattr(tty, TCSAFLUSH, &settings) == 0;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return done;
}

}  // namespace

QuietTerminal::QuietTerminal(int tty) : m_tty(tty) {
    if (::tcgetattr(tty, &m_saved) != 0) return;
    const std::lock_guard lock(g_lock);
    // Started in the background, the program stops here (SIGTTOU) as any
    // terminal program does, until the user brings it to the foreground.
    const termios quiet = QuietSettings();
    m_quiet = ::tcsetattr(tty, TCSAFLUSH, &quiet) == 0;
    m_active = m_quiet;
    if (m_active) g_current = this;
}

QuietTerminal::~QuietTerminal() {
    const std::lock_guard lock(g_lock);
    if (g_current == this) g_current = nullptr;
    PutBack();
}

void QuietTerminal::ShowPrompt(const std::string& prompt) {
    {
        const std::lock_guard lock(g_lock);
        m_prompt = prompt;
    }
    WriteText(m_tty, prompt);
}

void QuietTerminal::PutBackBeforeStop() {
    const std::lock_guard lock(g_lock);
    if (g_current != nullptr) g_current->PutBack();
}

void QuietTerminal::QuietenAfterContinue() {
    const std::lock_guard lock(g_lock);
    // Whatever the shell did meanwhile, echo goes off again: a stop that
    // did not come through here (SIGSTOP) let the shell put its settings
    // back all the same.
    if (g_current == nullptr || !g_current->InForeground()) return;
    g_current->m_quiet = SetSettings(g_current->m_tty, g_current->QuietSettings());
    // What was typed before the stop is gone with it: the line starts anew.
    if (g_current->m_quiet) WriteText(g_current->m_tty, g_current->m_prompt);
}

// From the background the terminal is the shell's, set as it wants it.
void QuietTerminal::PutBack() {
    if (m_quiet && InForeground() && SetSettings(m_tty, m_saved)) m_quiet = false;
}

termios QuietTerminal::QuietSettings() const {
    termios quiet = m_saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK);
    quiet.c_lflag |= ICANON;
    return quiet;
}

bool QuietTerminal::InForeground() const {
    return ::tcgetpgrp(m_tty) == ::getpgrp();
}

bool TerminalHungUp(int tty) {
    pollfd watched{tty, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLHUP | POLLERR)) != 0;
}
