/*
 * Builds a QMessageBox from a message-box style word and maps the button pressed back to a button
 * id. The icon comes from the icon bits. Only the yes/no type gets Yes and No buttons, with the
 * default chosen by the default-button bits and Escape mapped to No; every other type gets a
 * single OK.
 */
#include "platform/windows/MessageBoxWindow.h"

#include <QPushButton>

#include "platform/core/QtBridge.h"

namespace {

QMessageBox::Icon IconOfStyle(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

bool AsksYesOrNo(UINT style) {
    return (style & MB_TYPEMASK) == MB_YESNO;
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(QWidget* owner, const CString& text, const CString& caption, UINT style)
    : m_box(IconOfStyle(style), ToQString(caption), ToQString(text), QMessageBox::NoButton, owner) {
    // Plain text makes markup-like characters in the message show as typed.
    m_box.setTextFormat(Qt::PlainText);
    if (!AsksYesOrNo(style)) {
        m_box.setStandardButtons(QMessageBox::Ok);
        return;
    }
    m_box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    const bool noFirst = (style & MB_DEFMASK) == MB_DEFBUTTON2;
    m_box.setDefaultButton(noFirst ? QMessageBox::No : QMessageBox::Yes);
    m_box.setEscapeButton(QMessageBox::No);
}

int MessageBoxWindow::Run() {
    const int pressed = m_box.exec();
    if (pressed == QMessageBox::Yes) return IDYES;
    if (pressed == QMessageBox::No) return IDNO;
    // Any result other than Yes or No, such as the OK button or closing an OK box, is reported as
    // IDOK.
    return IDOK;
}
