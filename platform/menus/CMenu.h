#pragma once

// A menu: the menu bar of a dialog, a popup, a system menu. A CMenu owns the
// menu it holds and destroys it with itself, unless it was detached.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CWnd;

class CMenu {
public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL LoadMenu(UINT id);
    BOOL CreatePopupMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();

    // MF_STRING with an id and a text, or MF_SEPARATOR.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* text = nullptr);
    // Shows the menu as a popup and sends the chosen item's command to the
    // owner. TPM_CENTERALIGN centres it on x; its top is at y.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* owner, const CRect* rect = nullptr);

    UINT GetMenuItemCount() const;
    // The command of an item; 0 for a separator, (UINT)-1 for a submenu.
    UINT GetMenuItemID(int pos) const;
    CString GetMenuString(UINT pos, UINT flags) const;  // MF_BYPOSITION
    CMenu* GetSubMenu(int pos) const;

    // A wrapper that does not own the menu, kept until the menu is destroyed.
    static CMenu* FromHandle(HMENU menu);

    HMENU m_hMenu = nullptr;

private:
    bool m_ownsMenu = true;  // FromHandle's wrappers do not
};
