#pragma once

// The window of a message box: its icon, buttons and default button from the
// style, as the window code asks for them.

#include <QMessageBox>

#include "platform/core/CString.h"

class MessageBoxWindow {
public:
    MessageBoxWindow(QWidget* owner, const CString& text, const CString& caption, UINT style);

    // Runs the box modally; the id of the button that ended it. Escape and
    // the close box give No where there is no Cancel.
    int Run();

private:
    QMessageBox m_box;
};
