// While a job holds the thread, windows repaint but take no input.
#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "TestDialog.h"

namespace {

TEST(BusyScopeTest, InputIsSwallowedWhileBusyAndWorksAfterwards) {
    InstallTestResources();
    CTestDlg dialog;
    ASSERT_TRUE(dialog.CreateModeless());
    // The button's own widget, so the click goes exactly where a user's would.
    QWidget* push = dialog.GetDlgItem(kPushId)->Widget();
    {
        // For this block input is swallowed. The click, the Escape key and the close request all
        // reach nothing.
        BusyScope busy;
        QTest::mouseClick(push, Qt::LeftButton);
        QTest::keyClick(dialog.Widget(), Qt::Key_Escape);
        dialog.Widget()->close();
        // Paints are still processed, so the window keeps drawing while input stays blocked.
        PumpPendingPaints();
        EXPECT_EQ(dialog.m_pushClicks, 0);
        EXPECT_TRUE(dialog.IsWindowVisible());
        EXPECT_TRUE(dialog.IsWindowEnabled());  // nothing greyed
    }
    // Once the scope ends, the same click reaches the button again.
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(dialog.m_pushClicks, 1);
}

TEST(BusyScopeTest, PumpingShowsANewProgressPosition) {
    InstallTestResources();
    CTestDlg dialog;
    ASSERT_TRUE(dialog.CreateModeless());
    PumpPendingPaints();
    BusyScope busy;
    // Earlier colour requests are cleared, so only repaints made during the busy scope count.
    dialog.m_colourRequests.clear();
    dialog.m_progress.SetPos(50);
    dialog.GetDlgItem(kLabelId)->SetWindowText("Running");
    PumpPendingPaints();
    // The label repainted (it asked for its colours again) during the job.
    bool labelRepainted = false;
    for (const auto& request : dialog.m_colourRequests) labelRepainted |= request.controlId == kLabelId;
    EXPECT_TRUE(labelRepainted);
    EXPECT_EQ(dialog.m_progress.GetPos(), 50);
}

}  // namespace
