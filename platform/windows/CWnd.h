#pragma once

// A window: a dialog, or one of its controls. The object is a handle onto a
// widget that the layer created; when the widget goes, every operation on
// the object quietly does nothing.

#include <memory>

#include "platform/core/CCmdTarget.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CDC;
class CDataExchange;
class CFont;
class CMenu;
class QWidget;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Children. The pointer stays valid as long as the dialog's window does.
    CWnd* GetDlgItem(int id) const;
    CWnd* GetDescendantWindow(int id, BOOL bOnlyPerm = FALSE) const;
    int GetDlgCtrlID() const;

    // Returns TRUE when the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;

    void SetWindowText(const char* text);
    CString GetWindowText() const;
    void GetWindowText(CString& text) const;
    void SetFont(CFont* font, BOOL bRedraw = TRUE);
    HICON SetIcon(HICON icon, BOOL bBigIcon);

    // What a screen reader calls the control, where its text does not say
    // it; or the static control whose text names it, followed as it changes.
    void SetAccessibleName(const char* name);
    void SetAccessibleLabel(const CWnd& label);

    // Screen coordinates, frame included.
    void GetWindowRect(CRect* rect) const;
    void GetClientRect(CRect* rect) const;
    void ScreenToClient(CRect* rect) const;

    // A context that draws onto the window's own surface; ReleaseDC shows
    // what was drawn. Only windows that keep a surface (owner-drawn buttons)
    // show it; on others the drawing is dropped.
    CDC* GetDC();
    int ReleaseDC(CDC* dc);

    virtual CMenu* GetSystemMenu(BOOL bRevert);
    virtual CMenu* GetMenu() const;
    virtual BOOL SetMenu(CMenu* menu);

    // Modal to this window; caption nullptr gives the application's name.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The path of a click, a menu choice and a mnemonic.
    void SendCommand(int id);

    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // For the layer: makes this object a second handle onto other's window.
    void AttachToWindowOf(const CWnd& other);
#if defined(_WIN32)
    // For the layer: the system's window behind the object.
    HWND GetSafeHwnd() const;
    void Attach(HWND window);
    bool IsAttached() const {
        return GetSafeHwnd() != nullptr;
    }
#else
    // For the layer: the widget behind the window, and where its client
    // area is (a dialog's client area lies below its menu bar).
    QWidget* Widget() const;
    QWidget* ClientWidget() const;
    void Attach(QWidget* window, QWidget* client = nullptr);
    bool IsAttached() const {
        return Widget() != nullptr;
    }
#endif
    // Runs the message through the map chain, then the default processing.
    LRESULT Deliver(const Message& message);

protected:
    // What happens to a message no map entry takes.
    virtual LRESULT DefaultProcessing(const Message& message);

private:
    struct Link;
    std::unique_ptr<Link> m_link;
};
