/*
 * Wraps Win32 menus for CMenu, either built from menu templates or filled item by item. A CMenu
 * that made its menu with LoadMenu or CreatePopupMenu destroys it along with itself. Wrappers from
 * FromHandle own nothing; they stay, one per handle, in a map that only grows. A menu bar is shown
 * as a context menu by lending its items to a temporary popup, which is emptied before it is
 * destroyed so the bar keeps its submenus.
 */
#include "platform/menus/CMenu.h"

#include <map>
#include <memory>

#include "platform/win32/Win32Layer.h"
#include "platform/windows/CWnd.h"

namespace {

void AppendItems(HMENU menu, const std::vector<MenuItemTemplate>& items) {
    for (const MenuItemTemplate& item : items) {
        // An item with children becomes a submenu, filled completely before it is appended; the
        // menu it joins then owns it. An item with no children and id 0 becomes a separator.
        if (!item.children.empty()) {
            const HMENU popup = ::CreatePopupMenu();
            AppendItems(popup, item.children);
            ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Wide(item.text).c_str());
        } else if (item.id == 0) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.id), Wide(item.text).c_str());
        }
    }
}

// A menu bar cannot be shown as a popup: its items are lent to one.
HMENU PopupLending(HMENU menu) {
    const HMENU popup = ::CreatePopupMenu();
    const int count = ::GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        wchar_t text[256] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        // Copying the submenu handle shares the submenu with the bar rather than duplicating it.
        // Text longer than 255 characters is cut.
        item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = 255;
        if (::GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &item)) {
            ::InsertMenuItemW(popup, static_cast<UINT>(pos), TRUE, &item);
        }
    }
    return popup;
}

// RemoveMenu detaches an item without destroying its submenu, whereas DestroyMenu on a popup that
// still held them would destroy the bar's submenus too.
void DestroyLending(HMENU popup) {
    // The submenus stay with the menu bar.
    while (::GetMenuItemCount(popup) > 0) ::RemoveMenu(popup, 0, MF_BYPOSITION);
    ::DestroyMenu(popup);
}

}  // namespace

CMenu::~CMenu() {
    // Non-owning wrappers leave the menu alone. After Detach, m_hMenu is null and DestroyMenu
    // returns at once.
    if (m_ownsMenu) DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT id) {
    const MenuTemplate* menuTemplate = FindMenuTemplate(static_cast<int>(id));
    // Fails if the id has no template or if this CMenu already holds a menu; a held menu is left
    // untouched.
    if (menuTemplate == nullptr || m_hMenu != nullptr) return FALSE;
    // CreateMenu makes a menu bar, which is why TrackPopupMenu has to lend its items.
    m_hMenu = ::CreateMenu();
    AppendItems(m_hMenu, menuTemplate->items);
    m_ownsMenu = true;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu != nullptr) return FALSE;
    m_hMenu = ::CreatePopupMenu();
    m_ownsMenu = true;
    return m_hMenu != nullptr ? TRUE : FALSE;
}

BOOL CMenu::Attach(HMENU menu) {
    if (m_hMenu != nullptr || menu == nullptr) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

// Hands the handle to the caller without changing m_ownsMenu; with m_hMenu null, the destructor
// has nothing to destroy.
HMENU CMenu::Detach() {
    const HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr) return FALSE;
    const BOOL destroyed = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return destroyed;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* text) {
    if (m_hMenu == nullptr) return FALSE;
    // A separator takes neither an id nor text, so both are dropped.
    if (nFlags & MF_SEPARATOR) return ::AppendMenuW(m_hMenu, MF_SEPARATOR, 0, nullptr);
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, Wide(text != nullptr ? text : "").c_str());
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* owner, const CRect*) {
    const HWND window = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    if (m_hMenu == nullptr || window == nullptr) return FALSE;
    const HMENU popup = PopupLending(m_hMenu);
    // With TPM_RETURNCMD in nFlags the result is the chosen command id; otherwise it tells whether
    // the menu was shown.
    const BOOL shown = ::TrackPopupMenu(popup, nFlags, x, y, 0, window, nullptr);
    DestroyLending(popup);
    return shown;
}

UINT CMenu::GetMenuItemCount() const {
    const int count = m_hMenu != nullptr ? ::GetMenuItemCount(m_hMenu) : 0;
    // The system reports -1 on failure, which becomes 0 here.
    return count > 0 ? static_cast<UINT>(count) : 0;
}

UINT CMenu::GetMenuItemID(int pos) const {
    return m_hMenu != nullptr ? ::GetMenuItemID(m_hMenu, pos) : 0;
}

CString CMenu::GetMenuString(UINT pos, UINT flags) const {
    if (m_hMenu == nullptr) return CString();
    wchar_t text[256] = {};
    // Up to 255 characters plus the terminator fit; a failed call gives an empty string.
    const int length = ::GetMenuStringW(m_hMenu, pos, text, 256, flags);
    return CString(Utf8(std::wstring_view(text, static_cast<std::size_t>(length > 0 ? length : 0))));
}

CMenu* CMenu::GetSubMenu(int pos) const {
    const HMENU submenu = m_hMenu != nullptr ? ::GetSubMenu(m_hMenu, pos) : nullptr;
    return submenu != nullptr ? FromHandle(submenu) : nullptr;
}

CMenu* CMenu::FromHandle(HMENU menu) {
    // The wrappers own nothing; a handle the system hands out again gets
    // the wrapper it had, which holds the same handle.
    static std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
    if (menu == nullptr) return nullptr;
    // operator[] inserts an empty slot for a new handle, and the slot is filled just below.
    auto& wrapper = wrappers[menu];
    if (!wrapper) {
        wrapper = std::make_unique<CMenu>();
        wrapper->m_hMenu = menu;
        wrapper->m_ownsMenu = false;
    }
    return wrapper.get();
}
