// Modal runs nest: a dialog run from a handler disables its owner until it
// ends, and the hook lets a test act as the person in front of it.
#include <gtest/gtest.h>
#include <QWidget>

#include "TestDialog.h"
#include "platform/testing/TestSeams.h"

namespace {

class ModalRunTest : public ::testing::Test {
protected:
    void SetUp() override { InstallTestResources(); }
    void TearDown() override {
        SetModalDialogHook(nullptr);
        SetMessageBoxHandler(nullptr);
    }
};

TEST_F(ModalRunTest, NestedRunDisablesAndReenablesItsOwner) {
    CTestDlg owner;
    ASSERT_TRUE(owner.CreateModeless());
    BOOL ownerEnabledDuringRun = TRUE;
    BOOL nestedVisible = FALSE;
    QPoint nestedCentre;
    SetModalDialogHook([&](CDialog& nested) {
        ownerEnabledDuringRun = owner.IsWindowEnabled();
        nestedVisible = nested.IsWindowVisible();
        nestedCentre = nested.Widget()->frameGeometry().center();
        nested.SendCommand(IDCANCEL);
    });
    INT_PTR result = 0;
    owner.m_onPush = [&] {
        CTestDlg nested(&owner);
        result = nested.DoModal();
    };
    owner.SendCommand(kPushId);

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(ownerEnabledDuringRun);
    EXPECT_TRUE(nestedVisible);
    EXPECT_TRUE(owner.IsWindowEnabled());
    const QPoint ownerCentre = owner.Widget()->frameGeometry().center();
    // Centred over the owner, give or take the rounding of odd sizes.
    EXPECT_LE(std::abs(nestedCentre.x() - ownerCentre.x()), 2);
    EXPECT_LE(std::abs(nestedCentre.y() - ownerCentre.y()), 2);
}

TEST_F(ModalRunTest, OkSavesTheFieldsTheHookTyped) {
    SetModalDialogHook([](CDialog& dialog) {
        dialog.GetDlgItem(kFieldId)->SetWindowText("key");
        dialog.SendCommand(IDOK);
    });
    CTestDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strField, "key");
    EXPECT_FALSE(dialog.IsAttached());  // the window is gone after the run
}

TEST_F(ModalRunTest, MessageBoxInsideARunIsModalToItsDialog) {
    BOOL dialogEnabledUnderBox = TRUE;
    CTestDlg* running = nullptr;
    SetMessageBoxHandler([&](const CString&, const CString&, UINT) {
        dialogEnabledUnderBox = running->IsWindowEnabled();
        return IDOK;
    });
    SetModalDialogHook([&](CDialog& dialog) {
        running = static_cast<CTestDlg*>(&dialog);
        dialog.MessageBox("Done.", "Zenfil", MB_ICONINFORMATION);
        dialog.SendCommand(IDCANCEL);
    });
    CTestDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialogEnabledUnderBox);
}

}  // namespace
