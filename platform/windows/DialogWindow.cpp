#include "platform/windows/DialogWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>

#include "platform/controls/ColourRequest.h"
#include "platform/core/QtBridge.h"
#include "platform/menus/MenuObject.h"
#include "platform/windows/CDialog.h"

namespace {
constexpr char kPaintingProperty[] = "zenfil.painting";
}

DialogClient::DialogClient(CDialog* dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog) {}

void DialogClient::paintEvent(QPaintEvent*) {
    const ControlColours colours = RequestColours(this, CTLCOLOR_DLG);
    {
        QPainter painter(this);
        painter.fillRect(rect(), colours.brush);
    }
    // A CPaintDC made by the paint handler draws onto the widget only now.
    setProperty(kPaintingProperty, true);
    Message paint;
    paint.message = WM_PAINT;
    m_dialog->Deliver(paint);
    setProperty(kPaintingProperty, false);
}

void DialogClient::contextMenuEvent(QContextMenuEvent* event) {
    Message request;
    request.message = WM_CONTEXTMENU;
    QWidget* under = childAt(event->pos());
    CWnd* window = under != nullptr ? WindowOfWidget(under) : nullptr;
    request.window = window != nullptr ? window : m_dialog;
    request.point = event->reason() == QContextMenuEvent::Keyboard
                        ? CPoint{-1, -1}
                        : CPoint{event->globalPos().x(), event->globalPos().y()};
    m_dialog->Deliver(request);
}

DialogWindow::DialogWindow(CDialog* dialog, QWidget* owner, Qt::WindowFlags flags)
    : QWidget(owner, flags), m_dialog(dialog), m_client(new DialogClient(dialog, this)) {
    // Alt+Space is the window's whichever control has the focus: as a
    // shortcut it is taken before a focused button could press itself with
    // the space or a field could type it.
    auto* systemMenu = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    systemMenu->setContext(Qt::WindowShortcut);
    connect(systemMenu, &QShortcut::activated, this, [this] { m_dialog->ShowSystemMenu(); });
}

void DialogWindow::SetClientSize(QSize size) {
    m_clientSize = size;
    LayOut();
}

void DialogWindow::ShowMenu(const MenuObject* menu) {
    if (m_menuBar != nullptr) {
        // A command from this very bar may be what replaces it: Qt is still
        // inside the bar's signal, so it goes once that has returned.
        m_menuBar->hide();
        m_menuBar->deleteLater();
        m_menuBar = nullptr;
    }
    if (menu != nullptr) {
        m_menuBar = new QMenuBar(this);
        FillMenuBar(m_menuBar, *menu, [this](UINT id) { m_dialog->SendCommand(static_cast<int>(id)); });
        m_menuBar->show();
    }
    LayOut();
}

void DialogWindow::LayOut() {
    const int menuHeight = m_menuBar != nullptr ? m_menuBar->sizeHint().height() : 0;
    if (m_menuBar != nullptr) m_menuBar->setGeometry(0, 0, m_clientSize.width(), menuHeight);
    m_client->setGeometry(0, menuHeight, m_clientSize.width(), m_clientSize.height());
    setFixedSize(m_clientSize.width(), m_clientSize.height() + menuHeight);
}

bool DialogWindow::ClickButtonWithMnemonic(const QString& letter) {
    const QKeySequence wanted = QKeySequence(Qt::ALT | QKeySequence(letter)[0].key());
    for (QAbstractButton* button : m_client->findChildren<QAbstractButton*>()) {
        if (button->isEnabled() && button->isVisible() && QKeySequence::mnemonic(button->text()) == wanted) {
            button->click();
            return true;
        }
    }
    return false;
}

void DialogWindow::ClickFocusedButtonOrOk() {
    // Enter on a focused button presses that button, as it becomes the
    // default button while it has the focus; anywhere else it is OK.
    auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
    if (focused != nullptr && focused->isEnabled()) {
        focused->click();
    } else {
        m_dialog->SendCommand(IDOK);
    }
}

// The focused control gets the request a right click would give it: a field
// answers with its own menu, the others pass it on to the dialog.
void DialogWindow::RequestContextMenuFromKeyboard() {
    QWidget* target = focusWidget() != nullptr ? focusWidget() : m_client;
    const QPoint at = target->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &request);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        m_dialog->SendCommand(IDCANCEL);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        ClickFocusedButtonOrOk();
    } else if (key == Qt::Key_F1 && modifiers == Qt::NoModifier) {
        m_dialog->SendCommand(ID_HELP);
    } else if (key == Qt::Key_Space && modifiers == Qt::AltModifier) {
        m_dialog->ShowSystemMenu();
    } else if ((key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) ||
               (key == Qt::Key_Menu && modifiers == Qt::NoModifier)) {
        RequestContextMenuFromKeyboard();
    } else if ((modifiers == Qt::NoModifier || modifiers == Qt::AltModifier) && !event->text().isEmpty() &&
               event->text().at(0).isLetterOrNumber() && !qobject_cast<QLineEdit*>(focusWidget()) &&
               !qobject_cast<QPlainTextEdit*>(focusWidget()) && !qobject_cast<QMenuBar*>(focusWidget()) &&
               ClickButtonWithMnemonic(event->text())) {
        // A dialog's mnemonics work without Alt where typing means nothing;
        // a letter the menu bar (in keyboard mode) does not claim is no
        // button's either.
    } else {
        event->ignore();
    }
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The close box is the system menu's Close: it reaches the dialog's
    // system-command handler, which makes it the Cancel command.
    event->ignore();
    Message close;
    close.message = WM_SYSCOMMAND;
    close.wParam = SC_CLOSE;
    m_dialog->Deliver(close);
}
