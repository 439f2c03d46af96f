// Clicks, menu choices, mnemonics and keys reach the handlers through the
// dialog's map, its base map, and the application's map.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "TestDialog.h"

namespace {

// Its map adds an entry for ID_HELP, which the test dialog does not handle, so m_helpCommands
// counts only commands that reach the application.
class CCountingApp : public CWinApp {
public:
    CCountingApp() : CWinApp("Zenfil") {}
    int m_helpCommands = 0;

protected:
    // The map is built once as a function-local static; its first argument is CWinApp's own map,
    // and the braced list holds the one entry this class adds.
    const MessageMap& GetMessageMap() const override {
        // clang-format off
        static const MessageMap map{CWinApp::GetMessageMap(), {
            OnCommand(ID_HELP, &CCountingApp::OnCountHelp),
        }};
        // clang-format on
        return map;
    }
    void OnCountHelp() { ++m_helpCommands; }
};

// m_app is declared before m_dialog, so the application is built before the dialog is created in
// SetUp and is destroyed after it.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallTestResources();
        ASSERT_TRUE(m_dialog.CreateModeless());
    }
    // Use only with ids that the test template defines, because the result of GetDlgItem is
    // dereferenced without a check.
    QWidget* WidgetOf(int id) { return m_dialog.GetDlgItem(id)->Widget(); }

    CCountingApp m_app;
    CTestDlg m_dialog;
};

// A real button click and a sent command each add one, so 2 proves that both paths reach the
// handler in the derived map.
TEST_F(CommandTest, ClickAndSentCommandReachTheDerivedMap) {
    static_cast<QAbstractButton*>(WidgetOf(kPushId))->click();
    m_dialog.SendCommand(kPushId);
    EXPECT_EQ(m_dialog.m_pushClicks, 2);
}

// m_okCalls shows the override ran for a command listed in the base map, and the hidden window
// shows the dialog ended.
TEST_F(CommandTest, OkFromTheBaseMapRunsTheVirtualOverride) {
    m_dialog.SendCommand(IDOK);
    EXPECT_EQ(m_dialog.m_okCalls, 1);
    EXPECT_FALSE(m_dialog.IsWindowVisible());  // ended
}

// The first item of the first menu is triggered directly, with no popup shown, and must count as a
// menu command just as TrackPopupMenu does.
TEST_F(CommandTest, MenuBarChoiceArrivesAsTheSameCommand) {
    auto* bar = m_dialog.Widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* file = bar->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    file->actions().front()->trigger();
    EXPECT_EQ(m_dialog.m_menuCommands, 1);
}

// ID_HELP is sent once directly and once by the F1 key; neither is handled by the dialog, so both
// arrive at m_app and the count is 2.
TEST_F(CommandTest, CommandsTheDialogLacksGoToTheApplication) {
    m_dialog.SendCommand(ID_HELP);
    QTest::keyClick(m_dialog.Widget(), Qt::Key_F1);
    EXPECT_EQ(m_app.m_helpCommands, 2);
}

// Return clicks a push button that has focus, adding a click and no OK; in the edit field the same
// key becomes OK.
TEST_F(CommandTest, EnterIsOkExceptOnAFocusedButton) {
    WidgetOf(kPushId)->setFocus();
    QTest::keyClick(WidgetOf(kPushId), Qt::Key_Return);
    EXPECT_EQ(m_dialog.m_pushClicks, 1);
    EXPECT_EQ(m_dialog.m_okCalls, 0);

    WidgetOf(kFieldId)->setFocus();
    QTest::keyClick(WidgetOf(kFieldId), Qt::Key_Return);
    EXPECT_EQ(m_dialog.m_okCalls, 1);
}

// Escape ends m_dialog, so a second dialog is needed to test the close box, which must also hide
// the window without counting an OK.
TEST_F(CommandTest, EscapeAndTheCloseBoxCancel) {
    QTest::keyClick(WidgetOf(kFieldId), Qt::Key_Escape);
    EXPECT_FALSE(m_dialog.IsWindowVisible());

    CTestDlg other;
    ASSERT_TRUE(other.CreateModeless());
    other.Widget()->close();
    EXPECT_FALSE(other.IsWindowVisible());
    EXPECT_EQ(other.m_okCalls, 0);
}

// Focus starts on the owner-drawn control, not on a field, so pressing P counts as the mnemonic
// and clicks the push button once.
TEST_F(CommandTest, MnemonicLetterClicksItsButtonOutsideEditFields) {
    WidgetOf(kOwnerDrawnId)->setFocus();
    QTest::keyClick(m_dialog.Widget(), Qt::Key_P);
    EXPECT_EQ(m_dialog.m_pushClicks, 1);

    // In a field the letter is typed, not a command.
    WidgetOf(kFieldId)->setFocus();
    QTest::keyClick(WidgetOf(kFieldId), Qt::Key_P);
    EXPECT_EQ(m_dialog.m_pushClicks, 1);
}

// A mouse request reports the control's id and the click's screen point; Shift+F10 reports the
// focused control with the point -1, -1, which marks a keyboard request.
TEST_F(CommandTest, RightClickAndMenuKeyRequestTheContextMenu) {
    QWidget* label = WidgetOf(kLabelId);
    const QPoint inside(3, 3);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, label->mapToGlobal(inside));
    QApplication::sendEvent(label, &click);
    EXPECT_EQ(m_dialog.m_contextMenuControl, kLabelId);
    EXPECT_EQ(m_dialog.m_contextMenuPoint.x, label->mapToGlobal(inside).x());
    EXPECT_EQ(m_dialog.m_contextMenuPoint.y, label->mapToGlobal(inside).y());

    WidgetOf(kPushId)->setFocus();
    QTest::keyClick(WidgetOf(kPushId), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(m_dialog.m_contextMenuControl, kPushId);
    EXPECT_EQ(m_dialog.m_contextMenuPoint.x, -1);
    EXPECT_EQ(m_dialog.m_contextMenuPoint.y, -1);
}

// Loading the same icon id twice returns the same handle. A failed LoadString returns FALSE and
// leaves the string empty rather than keeping its earlier text.
TEST(ApplicationTest, NameIconAndStrings) {
    InstallTestResources();
    CCountingApp app;
    EXPECT_STREQ(AfxGetAppName(), "Zenfil");
    EXPECT_EQ(AfxGetApp(), &app);
    HICON icon = app.LoadIcon(600);
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(app.LoadIcon(600), icon);  // shared
    EXPECT_EQ(app.LoadIcon(601), nullptr);

    CString text;
    EXPECT_TRUE(text.LoadString(500));
    EXPECT_EQ(text, "Zenfil string");
    EXPECT_FALSE(text.LoadString(501));
    EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
