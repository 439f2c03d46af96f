#pragma once

// The widgets of a dialog: the top-level window, with an optional menu bar
// above the client area that holds the controls.

#include <QWidget>

class CDialog;
class QMenuBar;
struct MenuObject;

// The client area: the dialog's own background and paint requests, and the
// context-menu requests of the controls that do not answer them.
class DialogClient : public QWidget {
public:
    DialogClient(CDialog* dialog, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CDialog* m_dialog;
};

class DialogWindow : public QWidget {
public:
    DialogWindow(CDialog* dialog, QWidget* owner, Qt::WindowFlags flags);

    DialogClient* Client() const { return m_client; }
    // The client area keeps its size; the window grows by the menu bar.
    void SetClientSize(QSize size);
    void ShowMenu(const MenuObject* menu);
    QMenuBar* MenuBar() const { return m_menuBar; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LayOut();
    bool ClickButtonWithMnemonic(const QString& letter);
    void ClickFocusedButtonOrOk();
    void RequestContextMenuFromKeyboard();

    CDialog* m_dialog;
    DialogClient* m_client;
    QMenuBar* m_menuBar = nullptr;
    QSize m_clientSize;
};
