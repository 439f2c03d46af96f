#pragma once

// Inside the layer: the replaceable points a test sets through TestSeams.h,
// and the record of which windows own a running modal dialog.

#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/CString.h"

class CDialog;
class CWnd;
class QWidget;

// The replaceable points. Empty means the real behaviour; only the test
// library (platform/testing) fills them, so the program carries no setters.
std::function<int(const CString& text, const CString& caption, UINT style)>& MessageBoxHandler();
std::function<std::optional<std::string>()>& FileChooserHandler();
std::function<void()>& BeepHandler();
std::function<void(CDialog&)>& ModalDialogHook();

int ShowMessageBox(CWnd* owner, const CString& text, const CString& caption, UINT style);
// Runs the test's chooser if one is set, otherwise the real one.
std::optional<std::string> ChooseFile(const std::function<std::optional<std::string>()>& realChooser);
void NotifyModalRunStarted(CDialog& dialog);
// The platform's sign that input was refused.
void Beep();

// While alive, the owner's window counts as disabled. Input to it is kept
// away by Qt's window modality, which does not grey it. When the run ends,
// the owner is the active window again, with the focus where it was (the
// window system alone may leave the keyboard with no window at all), and
// keys typed at the closing modal window reach the owner. So it must end
// while the modal window, hidden, still exists.
class ModalBlock {
public:
    explicit ModalBlock(QWidget* owner);
    ~ModalBlock();
    ModalBlock(const ModalBlock&) = delete;
    ModalBlock& operator=(const ModalBlock&) = delete;

private:
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_focus;
};

bool IsBlockedByModalRun(const QWidget* window);

// The window a modal run without an explicit owner belongs to.
QWidget* DefaultModalParent();
