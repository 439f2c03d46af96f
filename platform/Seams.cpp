/*
 * Holds swappable handlers for message boxes, file choosing, beeps and the start of a modal run; a
 * handler that is set replaces the real box, chooser or sound. ModalBlock counts, in a property of
 * the owning top-level window, how many modal runs block it. On release it gives focus back to the
 * widget that had it. IsBlockedByModalRun reads the same count.
 */
#include "platform/Seams.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include "platform/CDialog.h"
#include "platform/CWinApp.h"
#include "platform/QtBridge.h"
#include "platform/TestSeams.h"

namespace {

constexpr char kModalBlocksProperty[] = "zenfil.modalBlocks";

// The statics are made on first call, so setting a handler works whatever the order of static
// initialisation.
std::function<int(const CString&, const CString&, UINT)>& MessageBoxHandler() {
    static std::function<int(const CString&, const CString&, UINT)> handler;
    return handler;
}
std::function<std::optional<std::string>()>& FileChooserHandler() {
    static std::function<std::optional<std::string>()> handler;
    return handler;
}
std::function<void()>& BeepHandler() {
    static std::function<void()> handler;
    return handler;
}
std::function<void(CDialog&)>& ModalDialogHook() {
    static std::function<void(CDialog&)> hook;
    return hook;
}

QMessageBox::Icon IconOfStyle(UINT style) {
    // Only warning and information map to an icon; any other icon value shows none.
    switch (style & MB_ICONMASK) {
        case MB_ICONWARNING: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

void AddModalBlocks(QWidget* window, int change) {
    // A window that never had the property reads as 0, so the first block sets it to 1.
    window->setProperty(kModalBlocksProperty, window->property(kModalBlocksProperty).toInt() + change);
}

}  // namespace

void SetMessageBoxHandler(std::function<int(const CString&, const CString&, UINT)> handler) {
    MessageBoxHandler() = std::move(handler);
}
void SetFileChooserHandler(std::function<std::optional<std::string>()> handler) {
    FileChooserHandler() = std::move(handler);
}
void SetModalDialogHook(std::function<void(CDialog&)> hook) { ModalDialogHook() = std::move(hook); }
void SetBeepHandler(std::function<void()> handler) { BeepHandler() = std::move(handler); }

void Beep() {
    if (BeepHandler()) {
        BeepHandler()();
    } else {
        QApplication::beep();
    }
}

QWidget* DefaultModalParent() {
    // Prefers a running modal window, then the active window, then the program's main window;
    // returns null when none of these exists.
    if (QWidget* active = QApplication::activeModalWidget()) return active;
    if (QWidget* active = QApplication::activeWindow()) return active;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->Widget() : nullptr;
}

int ShowMessageBox(CWnd* owner, const CString& text, const CString& caption, UINT style) {
    QWidget* ownerWidget = owner != nullptr && owner->Widget() != nullptr ? owner->Widget()->window()
                                                                          : DefaultModalParent();
    // The owner is blocked even when a handler answers in place of a real box, so the block count
    // behaves the same either way.
    ModalBlock block(ownerWidget);
    if (MessageBoxHandler()) return MessageBoxHandler()(text, caption, style);
    QMessageBox box(IconOfStyle(style), ToQString(caption), ToQString(text), QMessageBox::Ok, ownerWidget);
    // Plain text keeps markup-like characters in the message from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // The real box offers only OK, so IDOK is the only answer it gives.
    return IDOK;
}

std::optional<std::string> ChooseFile(const std::function<std::optional<std::string>()>& realChooser) {
    if (FileChooserHandler()) return FileChooserHandler()();
    return realChooser();
}

void NotifyModalRunStarted(CDialog& dialog) {
    if (ModalDialogHook()) ModalDialogHook()(dialog);
}

ModalBlock::ModalBlock(QWidget* owner)
    : m_owner(owner != nullptr ? owner->window() : nullptr), m_focus(m_owner ? m_owner->focusWidget() : nullptr) {
    if (m_owner) AddModalBlocks(m_owner, +1);
}

ModalBlock::~ModalBlock() {
    if (!m_owner) return;
    AddModalBlocks(m_owner, -1);
    // Focus is handed back only when no other modal run still blocks the window and it is shown.
    // With two nested boxes, only the end of the outer one reactivates the owner.
    if (IsBlockedByModalRun(m_owner) || !m_owner->isVisible()) return;
    // Without a window manager nobody hands the keyboard back to the owner
    // once the modal window has gone; with one, asking again is harmless.
    m_owner->activateWindow();
    if (QWindow* window = m_owner->windowHandle()) window->requestActivate();
    // The remembered focus is restored only if it still sits in the same window and can take
    // focus.
    if (m_focus && m_focus->window() == m_owner && m_focus->isEnabled()) m_focus->setFocus(Qt::OtherFocusReason);
}

bool IsBlockedByModalRun(const QWidget* window) {
    return window != nullptr && window->isWindow() && window->property(kModalBlocksProperty).toInt() > 0;
}
