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

inline bool FocusAndWait(QWidget* control, Qt::FocusReason reason = Qt::OtherFocusReason) {
    control->setFocus(reason);
    return WaitUntil([control] { return control->hasFocus(); });
}
