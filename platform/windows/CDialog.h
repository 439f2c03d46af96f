#pragma once

// A dialog made from its template. DoModal runs it in a nested event loop
// with its owner disabled; CreateModeless builds it without a loop.
//
// Keyboard: Escape and the close box give IDCANCEL; Enter gives IDOK, except
// on a focused button, where it clicks that button. F1 gives ID_HELP.
// Alt+Space opens the system menu from any control and never reaches one.
// The Menu key and Shift+F10 ask the focused control what a right click
// asks it: a field opens its own menu, other controls pass the request to
// the dialog with the point (-1, -1).

#include <memory>

#include "platform/windows/CWnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* pParent = nullptr);
    ~CDialog() override;

    // The EndDialog result; -1 when the template is missing.
    virtual INT_PTR DoModal();
    // Creates the window, runs OnInitDialog and shows it, without a loop.
    BOOL CreateModeless();
    void DestroyWindow();
    void EndDialog(int result);

    UINT GetTemplateId() const { return m_templateId; }

    CMenu* GetSystemMenu(BOOL bRevert) override;
    CMenu* GetMenu() const override;
    // Shows the menu as the window's menu bar. The menu it replaces is not
    // destroyed: it goes back to the caller, who destroys it.
    BOOL SetMenu(CMenu* menu) override;

    // The layer's part of the colour request: the default colours for a
    // kind of control, put into the context.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // Minimise, restore, move; close is the Cancel command.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();

    // For the layer.
    void ShowSystemMenu();

protected:
    const MessageMap& GetMessageMap() const override;
    LRESULT DefaultProcessing(const Message& message) override;

    virtual BOOL OnInitDialog();
    // Saves the fields; ends with IDOK unless the save failed.
    virtual void OnOK();
    virtual void OnCancel();

private:
#if defined(_WIN32)
    // The system has made the window: the layer's objects for its controls.
    bool TakeWindowOver();
    void ReleaseWindow();
#else
    bool Create(QWidget* ownerWidget);
#endif
    CWnd* FindOwner() const;

    UINT m_templateId;
    CWnd* m_pParent;
    struct State;
    std::unique_ptr<State> m_state;
};
