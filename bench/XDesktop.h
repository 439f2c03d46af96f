#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/ChildProgram.h"

using Clock = std::chrono::steady_clock;

// A desktop of the benchmark's own: an X server (Xvfb, 1280x1024) with a
// window manager (openbox), driven as a person drives one. Keys go in
// through the server's test extension (xdotool), and a client listening on
// the root window sees each top-level window appear and go, as the person
// sees it. Everything it starts ends with it.
class XDesktop {
public:
    // The first program the desktop needs that is not on PATH, if any.
    static std::optional<std::string> MissingProgram();

    // interrupted ends every wait early (Ctrl-C).
    explicit XDesktop(const std::atomic<bool>& interrupted);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool Start();
    // What a program needs to open its windows on this desktop.
    std::vector<std::string> Environment() const;

    struct Appearance {
        unsigned long window;
        Clock::time_point when;
    };
    // Forgets what has appeared so far.
    void Forget();
    // The next window that a window manager frames (a dialog, a message
    // box, not a popup or a tooltip) being shown.
    std::optional<Appearance> WaitForNextWindow();
    bool WaitUntilGone(unsigned long window);
    // The window that has the keyboard (the window manager's choice), once
    // it is one that wanted accepts.
    std::optional<unsigned long> WaitForKeyboardAt(const std::function<bool(unsigned long)>& wanted);

    // Keys as a person presses them, a moment apart, so that each has
    // taken effect before the next; true once all are sent.
    bool PressKeys(const std::vector<std::string>& keys) const;
    // One key, sent while the caller goes on to watch what it brings.
    std::unique_ptr<ChildProgram> PressKeyAsync(const std::string& key) const;
    bool Type(const std::string& text) const;

private:
    struct Connection;
    std::optional<Appearance> NextEvent(int type, unsigned long window);
    unsigned long ActiveWindow() const;

    const std::atomic<bool>& m_interrupted;
    std::string m_display;
    std::unique_ptr<ChildProgram> m_server;
    std::unique_ptr<ChildProgram> m_windowManager;
    std::unique_ptr<Connection> m_connection;
};
