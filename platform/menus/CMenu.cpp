/*
 * Wraps the MenuObject behind an HMENU with the Windows menu calls: loading from a template,
 * creating, attaching, appending items, reading items by position, and running the menu as a popup
 * that sends the chosen command to its owner. FromHandle keeps one non-owning wrapper for each
 * handle in a static map. DestroyMenuHandle walks the menu and its submenus and erases their
 * wrappers before deleting it, so the map never keeps a handle to a deleted menu.
 */
#include "platform/menus/CMenu.h"

#include <QApplication>
#include <QWidget>
#include <map>

#include "platform/core/QtBridge.h"
#include "platform/menus/MenuObject.h"
#include "platform/windows/CWnd.h"

namespace {

// Wrappers handed out by FromHandle; they never own their menus.
std::map<HMENU, std::unique_ptr<CMenu>>& TemporaryWrappers() {
    static std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
    return wrappers;
}

void ForgetWrapper(HMENU menu) {
    auto& wrappers = TemporaryWrappers();
    auto found = wrappers.find(menu);
    if (found == wrappers.end()) return;
    // The handle is cleared before the wrapper is erased, so its destructor finds nothing to
    // destroy.
    found->second->m_hMenu = nullptr;
    wrappers.erase(found);
}

// Forgets the wrappers of a menu and of all its submenus before it goes.
void ForgetWrappersOf(MenuObject* menu) {
    // Submenus are handled first, depth first, and the menu's own wrapper last.
    for (MenuObject::Item& item : menu->items) {
        if (item.submenu) ForgetWrappersOf(item.submenu.get());
    }
    ForgetWrapper(menu);
}

MenuObject::Item* ItemAt(HMENU menu, int pos) {
    // A null menu or an out-of-range position gives nullptr, which each caller turns into its own
    // failure value.
    if (menu == nullptr || pos < 0 || pos >= static_cast<int>(menu->items.size())) return nullptr;
    return &menu->items[static_cast<std::size_t>(pos)];
}

}  // namespace

CMenu::~CMenu() {
    // A wrapper from FromHandle never destroys its menu. An owning CMenu whose menu was detached
    // holds null, so DestroyMenu just returns FALSE.
    if (m_ownsMenu) DestroyMenu();
}

void DestroyMenuHandle(HMENU menu) {
    if (menu == nullptr) return;
    ForgetWrappersOf(menu);
    delete menu;
}

BOOL CMenu::LoadMenu(UINT id) {
    const MenuTemplate* menu = FindMenuTemplate(static_cast<int>(id));
    // An unknown template id fails, and so does a CMenu that already holds a menu, so a held menu
    // is never lost by overwriting it.
    if (menu == nullptr || m_hMenu != nullptr) return FALSE;
    m_hMenu = BuildMenu(*menu).release();
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu != nullptr) return FALSE;
    m_hMenu = new MenuObject();
    return TRUE;
}

BOOL CMenu::Attach(HMENU menu) {
    if (m_hMenu != nullptr || menu == nullptr) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr) return FALSE;
    // Detach clears m_hMenu before the delete, so this CMenu never keeps a freed handle.
    DestroyMenuHandle(Detach());
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* text) {
    if (m_hMenu == nullptr) return FALSE;
    MenuObject::Item item;
    // Only the separator bit of the flags is kept, and any other flag reads as a plain string
    // item. A separator keeps id 0 and empty text, so GetMenuItemID reports 0 for it.
    item.flags = nFlags & MF_SEPARATOR;
    if (!(nFlags & MF_SEPARATOR)) {
        item.id = static_cast<UINT>(nIDNewItem);
        item.text = text != nullptr ? text : "";
    }
    m_hMenu->items.push_back(std::move(item));
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* owner, const CRect*) {
    if (m_hMenu == nullptr || owner == nullptr) return FALSE;
    // Either mouse button chooses an item in a Qt popup, so TPM_RIGHTBUTTON
    // needs nothing more.
    const UINT chosen = RunPopupMenu(*m_hMenu, QPoint(x, y), (nFlags & TPM_CENTERALIGN) != 0, owner->Widget());
    // A chosen value of 0 means the popup was dismissed, so no command is sent.
    if (chosen != 0) owner->SendCommand(static_cast<int>(chosen));
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const {
    // A CMenu that holds no menu reports (UINT)-1.
    return m_hMenu != nullptr ? static_cast<UINT>(m_hMenu->items.size()) : static_cast<UINT>(-1);
}

UINT CMenu::GetMenuItemID(int pos) const {
    const MenuObject::Item* item = ItemAt(m_hMenu, pos);
    // A submenu item reports (UINT)-1 whatever id it carries.
    if (item == nullptr || item->submenu) return static_cast<UINT>(-1);
    return item->id;
}

CString CMenu::GetMenuString(UINT pos, UINT) const {
    const MenuObject::Item* item = ItemAt(m_hMenu, static_cast<int>(pos));
    return item != nullptr ? CString(item->text) : CString();
}

CMenu* CMenu::GetSubMenu(int pos) const {
    const MenuObject::Item* item = ItemAt(m_hMenu, pos);
    return item != nullptr && item->submenu ? FromHandle(item->submenu.get()) : nullptr;
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (menu == nullptr) return nullptr;
    // On the first sight of a handle, operator[] inserts an empty slot, which is filled here.
    // Later calls return the same wrapper until DestroyMenuHandle erases it.
    auto& wrapper = TemporaryWrappers()[menu];
    if (!wrapper) {
        wrapper = std::make_unique<CMenu>();
        wrapper->m_hMenu = menu;
        wrapper->m_ownsMenu = false;
    }
    return wrapper.get();
}
