#pragma once

// Waits for the state a window test needs instead of assuming it: on a busy
// machine a window becomes active, a popup opens or a click ends seconds
// later than on an idle one. The bound only keeps a broken test from hanging;
// a passing test never waits for it.

#include <QTest>
#include <QWidget>
#include <functional>

inline constexpr int kWindowWaitBoundMs = 60000;

inline bool WaitUntil(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, kWindowWaitBoundMs);
}

// The dialog has the keyboard, so that focus and keys reach its controls.
inline bool ActivateAndWait(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, kWindowWaitBoundMs);
}

// A popup that closes before its own activation has been handled leaves no
// window active; a person's window manager would give the dialog the
// keyboard back, here the wait asks for it again.
inline bool FocusAndWait(QWidget* control, Qt::FocusReason reason = Qt::OtherFocusReason) {
    control->setFocus(reason);
    return WaitUntil([control] {
        if (!control->window()->isActiveWindow()) control->window()->activateWindow();
        return control->hasFocus();
    });
}
