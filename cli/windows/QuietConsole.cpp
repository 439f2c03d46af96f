/*
 * Turns console echo off while a key is typed and records the instance in g_current, so that the
 * stop handler's thread can put the saved mode back through PutBackBeforeEnd.
 */
#include "cli/windows/QuietConsole.h"

#include <mutex>

namespace {

std::mutex g_lock;                  // guards the console's mode and g_current
QuietConsole* g_current = nullptr;  // the one asking for a key

}  // namespace

QuietConsole::QuietConsole(HANDLE input) : m_input(input) {
    // If the mode cannot be read, m_active stays false and nothing is changed or put back.
    if (!::GetConsoleMode(input, &m_saved)) return;
    const DWORD quiet = (m_saved | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~DWORD{ENABLE_ECHO_INPUT};
    const std::lock_guard lock(g_lock);
    m_active = ::SetConsoleMode(input, quiet) != 0;
    if (m_active) g_current = this;
}

QuietConsole::~QuietConsole() {
    const std::lock_guard lock(g_lock);
    if (g_current == this) g_current = nullptr;
    PutBack();
}

void QuietConsole::PutBackBeforeEnd() {
    const std::lock_guard lock(g_lock);
    if (g_current != nullptr) g_current->PutBack();
}

// Clearing m_active makes a second call do nothing, so the destructor that runs after
// PutBackBeforeEnd leaves the mode alone.
void QuietConsole::PutBack() {
    if (m_active) ::SetConsoleMode(m_input, m_saved);
    m_active = false;
}
