#include "cli/LineRedraw.h"

#include <windows.h>

namespace {

// The console's output mode before the program asked for VT sequences: the
// console outlives the program, and the shell that started it may not want
// them. Put back when the program ends normally; a program ended at once
// leaves it, which consoles take in their stride.
class VirtualTerminal {
public:
    explicit VirtualTerminal(TextStream stream)
        : m_console(::GetStdHandle(stream == TextStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE)) {
        if (!::GetConsoleMode(m_console, &m_saved)) return;
        if ((m_saved & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
            m_taken = true;
            return;
        }
        m_taken = ::SetConsoleMode(m_console, m_saved | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
        m_changed = m_taken;
    }
    ~VirtualTerminal() {
        if (m_changed) ::SetConsoleMode(m_console, m_saved);
    }
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    bool Taken() const { return m_taken; }

private:
    HANDLE m_console;
    DWORD m_saved = 0;
    bool m_taken = false;
    bool m_changed = false;
};

}  // namespace

bool RedrawsLineInPlace(TextStream stream) {
    if (stream == TextStream::Output) {
        static const VirtualTerminal output(TextStream::Output);
        return output.Taken();
    }
    static const VirtualTerminal error(TextStream::Error);
    return error.Taken();
}
