/*
 * Keeps the menu tree behind each HMENU and turns it into Qt menus. Each MenuObject adds itself to
 * a static live set when constructed and removes itself when destroyed. Submenus built from
 * templates are taken out of the set at once, so the set counts only top-level menus. FillMenuBar
 * and RunPopupMenu both store each item's command id in its QAction's data and read it back when
 * that item is chosen.
 */
#include "platform/menus/MenuObject.h"

#include <QMenu>
#include <QMenuBar>
#include <set>

#include "platform/core/QtBridge.h"

namespace {

std::set<const MenuObject*>& LiveSet() {
    static std::set<const MenuObject*> live;
    return live;
}

void AddItems(const std::vector<MenuItemTemplate>& from, MenuObject& to) {
    for (const MenuItemTemplate& item : from) {
        MenuObject::Item added;
        added.text = item.text;
        added.id = static_cast<UINT>(item.id);
        if (!item.children.empty()) {
            added.submenu = std::make_unique<MenuObject>();
            // Taking the submenu out of the live set at once keeps it from being counted; its
            // destructor's erase then finds nothing.
            LiveSet().erase(added.submenu.get());
            AddItems(item.children, *added.submenu);
        } else if (item.text.empty() && item.id == 0) {
            added.flags = MF_SEPARATOR;
        }
        to.items.push_back(std::move(added));
    }
}

// The action's data carries the command id.
void FillMenu(QMenu* qmenu, const MenuObject& menu) {
    for (const MenuObject::Item& item : menu.items) {
        if (item.flags & MF_SEPARATOR) {
            qmenu->addSeparator();
        } else if (item.submenu) {
            FillMenu(qmenu->addMenu(QString::fromStdString(item.text)), *item.submenu);
        } else {
            qmenu->addAction(QString::fromStdString(item.text))->setData(item.id);
        }
    }
}

}  // namespace

MenuObject::MenuObject() {
    LiveSet().insert(this);
}
MenuObject::~MenuObject() {
    LiveSet().erase(this);
}

std::unique_ptr<MenuObject> BuildMenu(const MenuTemplate& menu) {
    auto built = std::make_unique<MenuObject>();
    AddItems(menu.items, *built);
    return built;
}

const std::set<const MenuObject*>& LiveMenus() {
    return LiveSet();
}
bool IsLiveMenu(HMENU menu) {
    return LiveMenus().count(menu) != 0;
}

void FillMenuBar(QMenuBar* bar, const MenuObject& menu, std::function<void(UINT)> choose) {
    bar->clear();
    // Refilling a bar drops the earlier connection, so one choice never also calls a previous
    // choose.
    QObject::disconnect(bar, &QMenuBar::triggered, nullptr, nullptr);
    for (const MenuObject::Item& item : menu.items) {
        // Top-level separators are skipped, so a menu bar shows none.
        if (item.flags & MF_SEPARATOR) continue;
        if (item.submenu) {
            FillMenu(bar->addMenu(QString::fromStdString(item.text)), *item.submenu);
        } else {
            bar->addAction(QString::fromStdString(item.text))->setData(item.id);
        }
    }
    QObject::connect(bar, &QMenuBar::triggered, bar, [choose](QAction* action) {
        // Actions without data, such as submenu titles, call nothing.
        if (action->data().isValid()) choose(action->data().toUInt());
    });
}

UINT RunPopupMenu(const MenuObject& menu, QPoint at, bool centreOnX, QWidget* parent) {
    QMenu popup(parent);
    FillMenu(&popup, menu);
    // The popup's size hint is known before it is shown. For example, with x at 300 and a width of
    // 120, the popup opens at x 240.
    if (centreOnX) at.rx() -= popup.sizeHint().width() / 2;
    QAction* chosen = popup.exec(at);
    return chosen != nullptr && chosen->data().isValid() ? chosen->data().toUInt() : 0;
}
