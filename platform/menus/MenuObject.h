#pragma once

// The menu behind an HMENU, and its showing as Qt menus. Inside the layer.

#include <QPoint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/core/WinTypes.h"

class QMenu;
class QMenuBar;
class QWidget;

struct MenuObject {
    struct Item {
        UINT flags = MF_STRING;
        UINT id = 0;
        std::string text;
        std::unique_ptr<MenuObject> submenu;
    };

    MenuObject();
    ~MenuObject();
    MenuObject(const MenuObject&) = delete;
    MenuObject& operator=(const MenuObject&) = delete;

    std::vector<Item> items;
};

// Deletes the menu and forgets the wrappers FromHandle gave out for it.
void DestroyMenuHandle(HMENU menu);

std::unique_ptr<MenuObject> BuildMenu(const MenuTemplate& menu);

// Menus alive right now, submenus not counted.
const std::set<const MenuObject*>& LiveMenus();
bool IsLiveMenu(HMENU menu);

// Fills a menu bar; a chosen item calls choose(id).
void FillMenuBar(QMenuBar* bar, const MenuObject& menu, std::function<void(UINT)> choose);
// Shows the menu as a popup, each item opening its submenu, and returns the
// chosen item's id, 0 when nothing was chosen.
UINT RunPopupMenu(const MenuObject& menu, QPoint at, bool centreOnX, QWidget* parent);
