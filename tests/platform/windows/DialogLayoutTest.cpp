// Controls land where the template's dialog units and the dialog's font put
// them, and a menu bar sits above the template's client area.
#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QMenuBar>
#include <QWidget>
#include <cmath>

#include "TestDialog.h"

namespace {

// These are the dialog's base units in pixels: x is the average character width and y is the
// character height. Dialog units are converted with them.
struct BaseUnits {
    double x;
    double y;
};

// The dialog's font: "MS Sans Serif" 8 points on DejaVu Sans at 96 dpi.
BaseUnits TestDialogBaseUnits() {
    // 8 points at 96 dpi is 8 × 96 / 72 ≈ 10.7 pixels, rounded here to 11.
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    const QFontMetrics metrics(font);
    // The advance of all 52 letters divided by 26 is twice the average width, and adding 1 then
    // halving rounds it. For example, 330 pixels gives 330 / 26 = 12, then (12 + 1) / 2 = 6.
    const int sample = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return BaseUnits{static_cast<double>((sample / 26 + 1) / 2), static_cast<double>(metrics.height())};
}

// x units are quarters of the base width and y units are eighths of the base height. Each edge is
// rounded on its own, so the size is the difference between rounded edges. For example, at base x
// 6, x 10 and cx 50 give left 15, right 90 and width 75.
QRect Expected(const BaseUnits& units, int x, int y, int cx, int cy) {
    const int left = static_cast<int>(std::lround(x * units.x / 4));
    const int top = static_cast<int>(std::lround(y * units.y / 8));
    const int right = static_cast<int>(std::lround((x + cx) * units.x / 4));
    const int bottom = static_cast<int>(std::lround((y + cy) * units.y / 8));
    return QRect(left, top, right - left, bottom - top);
}

class DialogLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallTestResources();
        ASSERT_TRUE(m_dialog.CreateModeless());
    }
    CTestDlg m_dialog;
};

// The 5 to 8 bounds reject an implausible base width before every control's geometry and font are
// compared against it.
TEST_F(DialogLayoutTest, ControlsSitAtTheirTemplatePositionsInPixels) {
    const BaseUnits units = TestDialogBaseUnits();
    ASSERT_GE(units.x, 5);
    ASSERT_LE(units.x, 8);
    const DialogTemplate* t = FindDialogTemplate(kTestDialogId);
    for (const ControlTemplate& control : t->controls) {
        if (control.id == kPictureId) continue;  // takes its picture's size, below
        CWnd* window = m_dialog.GetDlgItem(control.id);
        ASSERT_NE(window, nullptr) << control.id;
        EXPECT_EQ(window->Widget()->geometry(), Expected(units, control.x, control.y, control.cx, control.cy))
            << "control " << control.id;
        EXPECT_EQ(window->Widget()->font().family(), "DejaVu Sans");
        EXPECT_EQ(window->Widget()->font().pixelSize(), 11);
    }
}

TEST_F(DialogLayoutTest, PictureControlTakesThePictureSize) {
    EXPECT_EQ(m_dialog.GetDlgItem(kPictureId)->Widget()->size(), QSize(4, 3));
}

// The template's client size, 200 × 120 dialog units, must convert exactly through Expected. The
// menu bar adds its own height above the client area.
TEST_F(DialogLayoutTest, MenuBarSitsAboveTheClientAreaAndTheWindowGrowsByIt) {
    const BaseUnits units = TestDialogBaseUnits();
    CRect client;
    m_dialog.GetClientRect(&client);
    const QRect expected = Expected(units, 0, 0, 200, 120);
    EXPECT_EQ(client.Width(), expected.width());
    EXPECT_EQ(client.Height(), expected.height());

    auto* bar = m_dialog.Widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->height(), 0);
    // The client widget starts just below the bar, so client coordinates do not include the bar.
    EXPECT_EQ(m_dialog.ClientWidget()->y(), bar->height());
    EXPECT_EQ(m_dialog.Widget()->height(), client.Height() + bar->height());

    // Taking a menu off a window hands it back to the caller, who destroys
    // it, as the main dialog does with the menu a language replaces.
    CMenu* templateMenu = m_dialog.GetMenu();
    ASSERT_NE(templateMenu, nullptr);
    // Removing the menu shrinks the window back to the client height. DestroyMenu then succeeds
    // because the menu is now the caller's to destroy.
    m_dialog.SetMenu(nullptr);
    EXPECT_EQ(m_dialog.Widget()->height(), client.Height());
    EXPECT_TRUE(templateMenu->DestroyMenu());
}

// GetWindowRect gives screen coordinates, and mapping them into the same control's client area
// puts the top-left at 0, 0 with the size unchanged.
TEST_F(DialogLayoutTest, ScreenRectOfAControlMapsBackToItsClientArea) {
    CWnd* push = m_dialog.GetDlgItem(kPushId);
    CRect rect;
    push->GetWindowRect(&rect);
    push->ScreenToClient(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.Width(), push->Widget()->width());
    EXPECT_EQ(rect.Height(), push->Widget()->height());
}

// Enabled state and texts come from the template. A progress control with no range in its template
// reports 0 to 100 at position 0.
TEST_F(DialogLayoutTest, TemplateStatesAndTexts) {
    EXPECT_FALSE(m_dialog.GetDlgItem(kDisabledFieldId)->IsWindowEnabled());
    EXPECT_TRUE(m_dialog.GetDlgItem(kFieldId)->IsWindowEnabled());
    EXPECT_EQ(m_dialog.GetDlgItem(kDisabledFieldId)->GetWindowText(), "grey");
    EXPECT_EQ(m_dialog.GetWindowText(), "Test dialog");
    CProgressCtrl* bar = static_cast<CProgressCtrl*>(m_dialog.GetDlgItem(kProgressId));
    int lower = -1, upper = -1;
    bar->GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(bar->GetPos(), 0);
}

// An id with no template must fail both ways: CreateModeless returns FALSE and DoModal returns -1.
TEST(DialogTemplateTest, MissingTemplateMakesNoWindow) {
    InstallTestResources();
    CDialog dialog(12345);
    EXPECT_FALSE(dialog.CreateModeless());
    EXPECT_EQ(dialog.DoModal(), -1);
}

}  // namespace
