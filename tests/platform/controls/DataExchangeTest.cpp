// DDX_Text and DDV_MaxChars: load, save, the character limit, and the
// refusal of an over-long value; the field's Windows-1250 rule.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include "TestDialog.h"
#include "platform/testing/TestSeams.h"

namespace {

// Holds the last message box shown and how many have been shown.
struct SeenMessageBox {
    std::string text;
    std::string caption;
    UINT style = 0;
    int count = 0;
};

// Types each character as a key press carrying it, as a keyboard layout with
// accented letters would.
void TypeText(QWidget* field, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallTestResources();
        SetMessageBoxHandler([this](const CString& text, const CString& caption, UINT style) {
            // The count is carried over from the previous value, so it totals every box. Answering
            // IDOK closes each box at once.
            m_seen = {text.str(), caption.str(), style, m_seen.count + 1};
            return IDOK;
        });
        // The value is set before creation, so the first load puts "abc" in the field.
        m_dialog.m_strField = "abc";
        ASSERT_TRUE(m_dialog.CreateModeless());
    }
    // The handler is cleared so that no later test calls this lambda, whose captured this will be
    // gone.
    void TearDown() override { SetMessageBoxHandler(nullptr); }
    QLineEdit* Field() { return static_cast<QLineEdit*>(m_dialog.GetDlgItem(kFieldId)->Widget()); }

    CTestDlg m_dialog;
    SeenMessageBox m_seen;
};

TEST_F(DataExchangeTest, LoadFillsTheFieldAndSaveReadsItBack) {
    EXPECT_EQ(Field()->text(), "abc");
    Field()->setText("xyz");
    EXPECT_TRUE(m_dialog.UpdateData(TRUE));
    EXPECT_EQ(m_dialog.m_strField, "xyz");
    EXPECT_EQ(m_seen.count, 0);
}

TEST_F(DataExchangeTest, TypingStopsAtTheLimitInCharactersNotBytes) {
    Field()->clear();
    // The limit is 5 characters: the first five of these seven two-byte letters are kept. A limit
    // counted in bytes would have stopped after two letters.
    TypeText(Field(), QString::fromUtf8("čšžýáéí"));
    EXPECT_EQ(Field()->text(), QString::fromUtf8("čšžýá"));
}

TEST_F(DataExchangeTest, OverlongSaveIsReportedAndFails) {
    // Seven characters, two more than m_nFieldLimit allows.
    m_dialog.GetDlgItem(kFieldId)->SetWindowText("abcdefg");
    EXPECT_FALSE(m_dialog.UpdateData(TRUE));
    EXPECT_EQ(m_seen.count, 1);
    EXPECT_EQ(m_seen.text, "Please enter no more than 5 characters.");
    EXPECT_EQ(m_seen.caption, AfxGetAppName());
    EXPECT_EQ(m_seen.style & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(m_dialog.m_strField, "abcdefg");  // taken before the check

    // OK saves, fails, and leaves the dialog open.
    m_dialog.SendCommand(IDOK);
    EXPECT_TRUE(m_dialog.IsWindowVisible());
    EXPECT_EQ(m_seen.count, 2);
}

TEST_F(DataExchangeTest, LaterLoadsKeepBoundControlsAndRestoreTheField) {
    CWnd* boundBefore = &m_dialog.m_progress;
    QWidget* barBefore = m_dialog.m_progress.Widget();
    ASSERT_NE(barBefore, nullptr);
    Field()->setText("typed");
    // Loading writes m_strField ("abc") over the typed text, while the progress bar keeps its
    // existing widget.
    m_dialog.UpdateData(FALSE);
    EXPECT_EQ(m_dialog.m_progress.Widget(), barBefore);
    EXPECT_EQ(boundBefore->GetDlgCtrlID(), kProgressId);
    EXPECT_EQ(Field()->text(), "abc");
}

TEST_F(DataExchangeTest, FieldTakesOnlyWindows1250Characters) {
    Field()->clear();
    TypeText(Field(), QString::fromUtf8("a€Жb"));  // € is in the code page, Ж is not
    EXPECT_EQ(Field()->text(), QString::fromUtf8("a€b"));

    // A paste holding an unrepresentable character is refused whole.
    QApplication::clipboard()->setText(QString::fromUtf8("xЖy"));
    Field()->paste();
    EXPECT_EQ(Field()->text(), QString::fromUtf8("a€b"));
    QApplication::clipboard()->setText("xy");
    Field()->paste();
    EXPECT_EQ(Field()->text(), QString::fromUtf8("a€bxy"));
}

TEST(CStringTest, CountsCharactersAndBytes) {
    // "Kľúč" is 1+2+2+2 = 7 bytes in UTF-8 but 4 characters.
    const CString text = "Kľúč";
    EXPECT_EQ(text.GetLength(), 7);
    EXPECT_EQ(text.CharacterCount(), 4);
    EXPECT_EQ(CString("a") + CString("b"), "ab");
    EXPECT_TRUE(CString().IsEmpty());
}

TEST(ProgressTest, PositionIsClampedToTheRange) {
    InstallTestResources();
    CTestDlg dialog;
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.m_progress.SetRange(0, 100);
    // SetPos returns the previous position: 0 at first, then 40. The value 140 is clamped to 100,
    // and -5 is clamped to 0.
    EXPECT_EQ(dialog.m_progress.SetPos(40), 0);
    EXPECT_EQ(dialog.m_progress.SetPos(140), 40);
    EXPECT_EQ(dialog.m_progress.GetPos(), 100);
    dialog.m_progress.SetPos(-5);
    EXPECT_EQ(dialog.m_progress.GetPos(), 0);
}

}  // namespace
