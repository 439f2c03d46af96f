#pragma once

#include <windows.h>

// The console's input with echo off while a key is typed on it: whole lines
// (Enter ends one), Ctrl+C still a stop, nothing shown. Its mode belongs to
// the console, which outlives the program, so it is put back on every way
// out: when the key has been read, and by a second Ctrl+C that ends the
// program at once (PutBackBeforeEnd, from the stop handler's thread).
//
// One at a time: the stop handler acts on the one that is alive.
class QuietConsole {
public:
    explicit QuietConsole(HANDLE input);
    ~QuietConsole();
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

    // False when echo could not be turned off: a key shown as it is typed
    // is worse than no prompt.
    bool IsActive() const { return m_active; }

    // Does nothing when no key is being asked for.
    static void PutBackBeforeEnd();

private:
    void PutBack();

    HANDLE m_input;
    DWORD m_saved = 0;
    bool m_active = false;
};
