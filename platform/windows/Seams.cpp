#include "platform/windows/Seams.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "platform/application/CWinApp.h"
#include "platform/core/QtBridge.h"
#include "platform/windows/CDialog.h"
#include "platform/windows/MessageBoxWindow.h"

namespace {

constexpr char kModalBlocksProperty[] = "zenfil.modalBlocks";

void AddModalBlocks(QWidget* window, int change) {
    window->setProperty(kModalBlocksProperty, window->property(kModalBlocksProperty).toInt() + change);
}

}  // namespace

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

void Beep() {
    if (BeepHandler()) {
        BeepHandler()();
    } else {
        QApplication::beep();
    }
}

QWidget* DefaultModalParent() {
    if (QWidget* active = QApplication::activeModalWidget()) return active;
    if (QWidget* active = QApplication::activeWindow()) return active;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->Widget() : nullptr;
}

int ShowMessageBox(CWnd* owner, const CString& text, const CString& caption, UINT style) {
    QWidget* ownerWidget =
        owner != nullptr && owner->Widget() != nullptr ? owner->Widget()->window() : DefaultModalParent();
    if (MessageBoxHandler()) {
        ModalBlock block(ownerWidget);
        return MessageBoxHandler()(text, caption, style);
    }
    MessageBoxWindow box(ownerWidget, text, caption, style);
    ModalBlock block(ownerWidget);  // ends while the box still exists: see ModalBlock
    return box.Run();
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

namespace {

// Keys typed ahead while a modal window closes were sent to it by the
// window system; once it is hidden they belong to the window that gets the
// keyboard back. They are handed on as if typed there.
class TypeAheadForwarder : public QObject {
public:
    explicit TypeAheadForwarder(QWidget* owner) : m_owner(owner) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* closed = qobject_cast<QWindow*>(receiver);
        if (closed == nullptr || closed->isVisible() || !m_owner || m_owner->windowHandle() == closed) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QKeyEvent handedOn(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                           static_cast<quint16>(key->count()));
        QWidget* focus = m_owner->focusWidget() != nullptr ? m_owner->focusWidget() : m_owner.data();
        QCoreApplication::sendEvent(focus, &handedOn);
        return true;
    }

private:
    QPointer<QWidget> m_owner;
};

}  // namespace

ModalBlock::~ModalBlock() {
    if (!m_owner) return;
    AddModalBlocks(m_owner, -1);
    if (IsBlockedByModalRun(m_owner) || !m_owner->isVisible()) return;
    // Without a window manager nobody hands the keyboard back to the owner
    // once the modal window has gone; with one, asking again is harmless.
    m_owner->activateWindow();
    if (m_focus && m_focus->window() == m_owner && m_focus->isEnabled()) m_focus->setFocus(Qt::OtherFocusReason);
    // The modal window still exists here: what was typed at it meanwhile
    // can still be read, and is not dropped with it.
    TypeAheadForwarder forwarder(m_owner);
    QCoreApplication::processEvents();
}

bool IsBlockedByModalRun(const QWidget* window) {
    return window != nullptr && window->isWindow() && window->property(kModalBlocksProperty).toInt() > 0;
}
