// Menus: a menu bar swap leaves exactly one menu, popups send their command
// to the owner, and the system menu is ours, extendable, and works.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "TestDialog.h"
#include "platform/testing/TestSupport.h"

namespace {

// Chooses the item with this text in the popup that opens next.
void ChooseInNextPopup(const QString& text, QRect* popupGeometry = nullptr) {
    QTimer::singleShot(0, [text, popupGeometry] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        if (popupGeometry != nullptr) *popupGeometry = popup->geometry();
        for (QAction* action : popup->actions()) {
            if (action->text() == text) {
                // Chosen with the keyboard, the way a popup's exec sees it.
                popup->setActiveAction(action);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(popup, &enter);
                if (popup->isVisible()) popup->close();  // a submenu opened instead
                return;
            }
        }
        popup->close();
        FAIL() << "no item " << text.toStdString();
    });
}

// The bar on show; a replaced one lingers hidden until the event loop
// deletes it.
QStringList MenuBarEntries(CDialog& dialog) {
    QStringList entries;
    for (QMenuBar* bar : dialog.Widget()->findChildren<QMenuBar*>()) {
        if (bar->isHidden()) continue;
        for (QAction* action : bar->actions()) entries << action->text();
    }
    return entries;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallTestResources();
        m_menusBefore = LiveMenuCount();
        ASSERT_TRUE(m_dialog.CreateModeless());
    }

    // What the language switch does: load, show, detach, destroy the old.
    void SwapMenuBar(UINT id) {
        CMenu loaded;
        ASSERT_TRUE(loaded.LoadMenu(id));
        CMenu* shown = m_dialog.GetMenu();
        HMENU old = shown != nullptr ? shown->m_hMenu : nullptr;
        m_dialog.SetMenu(&loaded);
        loaded.Detach();
        CMenu oldMenu;
        if (old != nullptr) oldMenu.Attach(old);
        oldMenu.DestroyMenu();
    }

    int m_menusBefore = 0;
    CTestDlg m_dialog;
};

TEST_F(MenuTest, SwappingTheMenuBarLeavesExactlyOneMenu) {
    EXPECT_EQ(LiveMenuCount(), m_menusBefore + 1);  // the template's
    SwapMenuBar(kOtherMenuId);
    SwapMenuBar(kTestMenuId);
    SwapMenuBar(kOtherMenuId);
    EXPECT_EQ(LiveMenuCount(), m_menusBefore + 1);
    EXPECT_EQ(MenuBarEntries(m_dialog), (QStringList{"&Other", "&More"}));
    EXPECT_EQ(m_dialog.GetMenu()->GetMenuString(0, MF_BYPOSITION), "&Other");
    EXPECT_EQ(m_dialog.GetMenu()->GetSubMenu(0)->GetMenuItemID(0), static_cast<UINT>(kMenuCommandId));

    m_dialog.DestroyWindow();  // the window takes its menu with it
    EXPECT_EQ(LiveMenuCount(), m_menusBefore);
}

TEST_F(MenuTest, PopupIsCentredOnXAndSendsTheChoiceToItsOwner) {
    CMenu* bar = m_dialog.GetMenu();
    ASSERT_NE(bar, nullptr);
    QRect shown;
    ChooseInNextPopup("&File", &shown);  // opening the submenu is no choice
    bar->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, 300, 200, &m_dialog);
    EXPECT_LE(std::abs(shown.center().x() - 300), 1);
    EXPECT_EQ(shown.top(), 200);
    EXPECT_EQ(m_dialog.m_menuCommands, 0);

    CMenu* file = bar->GetSubMenu(0);
    ChooseInNextPopup("&Run");
    file->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, 300, 200, &m_dialog);
    EXPECT_EQ(m_dialog.m_menuCommands, 1);
}

TEST_F(MenuTest, SystemMenuTakesItemsAndItsCommandsWork) {
    CMenu* system = m_dialog.GetSystemMenu(FALSE);
    ASSERT_NE(system, nullptr);
    const UINT count = system->GetMenuItemCount();
    system->AppendMenu(MF_SEPARATOR);
    system->AppendMenu(MF_STRING, 0x0010, "&About...");
    EXPECT_EQ(system->GetMenuItemCount(), count + 2);
    EXPECT_EQ(system->GetMenuItemID(static_cast<int>(count + 1)), 0x0010u);
    EXPECT_EQ(m_dialog.GetSystemMenu(FALSE), system);  // the same, modified menu

    ChooseInNextPopup("Mi&nimize");
    m_dialog.ShowSystemMenu();
    EXPECT_TRUE(m_dialog.IsIconic());

    ChooseInNextPopup("&Close\tAlt+F4");
    m_dialog.ShowSystemMenu();
    EXPECT_FALSE(m_dialog.IsWindowVisible());  // Close is the Cancel command
}

TEST(SystemMenuTest, DialogWithoutSystemMenuStyleHasNone) {
    InstallTestResources();
    static DialogTemplate bare = *FindDialogTemplate(kTestDialogId);
    bare.id = 904;
    bare.style &= ~WS_SYSMENU;
    static ResourceSet set;
    set.dialogs = {bare};
    InstallResources(set);
    CDialog dialog(904);
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_EQ(dialog.GetSystemMenu(FALSE), nullptr);
    InstallTestResources();
}

}  // namespace
