// The About box and the help dialogs: what opens them, what they show, and
// how each one ends.

#include <QTest>
#include <QWidget>
#include <functional>

#include "Pixels.h"
#include "ZenfilDialogFixture.h"
#include "lang/TextTable.h"
#include "lang/UiLanguage.h"
#include "platform/controls/StaticControl.h"
#include "res/ResourceIds.h"
#include "ui/AboutDlg.h"
#include "ui/HelpDeDlg.h"
#include "ui/HelpEnDlg.h"
#include "ui/HelpSkDlg.h"

namespace {

// What the hook saw of one opened dialog: its template, its caption, and the dedication control's
// text, empty when the dialog has no such control.
struct SeenDialog {
    UINT templateId;
    std::string caption;
    std::string dedication;
};

class SecondaryDialogsTest : public ZenfilDialogTest {
protected:
    // Records each modal dialog that opens, then closes it with OK.
    void RecordDialogs() {
        SetModalDialogHook([this](CDialog& shown) {
            // The dedication starts empty and is filled only when the dialog has an IDC_DEDICATION
            // control.
            SeenDialog seen{shown.GetTemplateId(), shown.GetWindowText().str(), ""};
            if (CWnd* dedication = shown.GetDlgItem(IDC_DEDICATION))
                seen.dedication = dedication->GetWindowText().str();
            seenDialogs.push_back(seen);
            // Closing with OK ends the modal run, so the command that opened the dialog returns
            // before the test checks seenDialogs.
            shown.SendCommand(IDOK);
        });
    }

    std::vector<SeenDialog> seenDialogs;
};

TEST_F(SecondaryDialogsTest, AboutShowsTheCurrentLanguagesCaptionAndDedication) {
    // The upper-case "ENG" setting is expected to act as no language: an empty caption and no
    // dedication.
    const struct {
        const char* setting;
        const char* caption;
        bool hasDedication;
    } cases[] = {
        {"svk", "O programe Zenfil", true},
        {"eng", "About programme Zenfil", true},
        {"deu", "Um Programm Zenfil", true},
        {"ENG", "", false},
    };
    RecordDialogs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        dialog.reset();
        seenDialogs.clear();
        // Text table and language are reset between cases, so what the previous case loaded cannot
        // satisfy the next one.
        g_textCurrent = TextTable{};
        g_nLanguage = UILANG_NONE;
        WriteSetting(c.setting);
        OpenDialog();

        Command(ID_HELP_ABOUT);
        // The system menu item is sent twice, plain and with its low four bits set, and the About
        // box must open for both.
        dialog->SendMessage(WM_SYSCOMMAND, IDM_SYS_ABOUT);
        dialog->SendMessage(WM_SYSCOMMAND, IDM_SYS_ABOUT | 0xF);

        ASSERT_EQ(seenDialogs.size(), 3u) << "menu command and system menu item open the same box";
        for (const SeenDialog& seen : seenDialogs) {
            EXPECT_EQ(seen.templateId, static_cast<UINT>(IDD_ABOUT));
            EXPECT_EQ(seen.caption, c.caption);
            // Compared against g_textCurrent after the dialog opened, so the dedication must come
            // from the language the setting chose.
            EXPECT_EQ(seen.dedication, c.hasDedication ? g_textCurrent[TXT_DEDICATION] : "");
            EXPECT_EQ(seen.dedication.empty(), !c.hasDedication);
        }
    }
}

TEST_F(SecondaryDialogsTest, HelpOpensOnlyTheCurrentLanguagesDialog) {
    const struct {
        const char* setting;
        int templateId;  // 0: nothing opens
    } cases[] = {{"svk", IDD_HELP_SK}, {"eng", IDD_HELP_EN}, {"deu", IDD_HELP_DE}, {"ENG", 0}};
    RecordDialogs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        dialog.reset();
        seenDialogs.clear();
        // Only the language is reset here; the text table keeps what the previous case loaded.
        g_nLanguage = UILANG_NONE;
        WriteSetting(c.setting);
        OpenDialog();
        Command(ID_HELP_INFO);
        if (c.templateId == 0) {
            // With the upper-case setting no help dialog of any language opens.
            EXPECT_TRUE(seenDialogs.empty());
        } else {
            ASSERT_EQ(seenDialogs.size(), 1u);
            EXPECT_EQ(seenDialogs[0].templateId, static_cast<UINT>(c.templateId));
        }
    }
    // This acts on the dialog left open by the last case: after switching it to German, help must
    // follow.
    Command(ID_LANG_GERMAN);
    seenDialogs.clear();
    Command(ID_HELP_INFO);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].templateId, static_cast<UINT>(IDD_HELP_DE)) << "help follows a language switch";
}

TEST_F(SecondaryDialogsTest, TheSystemMenuEndsWithTheSlovakAboutItemInEveryLanguage) {
    for (const char* setting : {"eng", "deu", "svk"}) {
        SCOPED_TRACE(setting);
        dialog.reset();
        WriteSetting(setting);
        OpenDialog();
        CMenu* systemMenu = dialog->GetSystemMenu(FALSE);
        ASSERT_NE(systemMenu, nullptr);
        const UINT count = systemMenu->GetMenuItemCount();
        ASSERT_GE(count, 2u);
        EXPECT_EQ(systemMenu->GetMenuItemID(static_cast<int>(count - 2)), 0u) << "a separator first";
        EXPECT_EQ(systemMenu->GetMenuItemID(static_cast<int>(count - 1)), IDM_SYS_ABOUT);
        // The item's text stays Slovak whatever the setting, with & marking the mnemonic letter e.
        EXPECT_EQ(systemMenu->GetMenuString(count - 1, MF_BYPOSITION).str(), "O programe Z&enfil...");
    }
}

TEST_F(SecondaryDialogsTest, OtherSystemCommandsKeepTheirUsualEffect) {
    WriteSetting("eng");
    RecordDialogs();
    OpenDialog();
    // An unrelated system command must open no dialog.
    dialog->SendMessage(WM_SYSCOMMAND, 0x0020);
    EXPECT_TRUE(seenDialogs.empty());
    dialog->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_TRUE(seenDialogs.empty());
    // SC_CLOSE keeps its usual handling and hides the dialog without opening anything.
    EXPECT_FALSE(dialog->IsWindowVisible()) << "Close ends the dialog";
}

// The four ways a shown dialog is ended in EachWayOutEndsWithItsResult.
enum class WayOut {
    Button,
    Escape,
    Enter,
    CloseBox
};

// buttonId is used only by WayOut::Button; the other ways act on the dialog's widget through Qt
// key clicks or a close request.
void TakeWayOut(CDialog& shown, WayOut way, int buttonId) {
    QWidget* window = shown.Widget();
    switch (way) {
    case WayOut::Button:
        shown.SendCommand(buttonId);
        break;
    case WayOut::Escape:
        QTest::keyClick(window, Qt::Key_Escape);
        break;
    case WayOut::Enter:
        QTest::keyClick(window, Qt::Key_Return);
        break;
    case WayOut::CloseBox:
        window->close();
        break;
    }
}

TEST_F(SecondaryDialogsTest, EachWayOutEndsWithItsResult) {
    const std::function<std::unique_ptr<CDialog>()> about = [] { return std::make_unique<CAboutDlg>(); };
    const std::function<std::unique_ptr<CDialog>()> slovak = [] { return std::make_unique<CHelpSkDlg>(); };
    const std::function<std::unique_ptr<CDialog>()> english = [] { return std::make_unique<CHelpEnDlg>(); };
    const std::function<std::unique_ptr<CDialog>()> german = [] { return std::make_unique<CHelpDeDlg>(); };
    const struct {
        const char* name;
        std::function<std::unique_ptr<CDialog>()> make;
        // The button pressed in the Button case: IDCANCEL for the English help, IDOK for the
        // others.
        int button;
        WayOut way;
        // What DoModal must return; the English help returns IDOK for every way out, Escape and
        // the close box included.
        INT_PTR result;
    } cases[] = {
        {"about button", about, IDOK, WayOut::Button, IDOK},
        {"about escape", about, IDOK, WayOut::Escape, IDCANCEL},
        {"about close box", about, IDOK, WayOut::CloseBox, IDCANCEL},
        {"about enter", about, IDOK, WayOut::Enter, IDOK},
        {"slovak button", slovak, IDOK, WayOut::Button, IDOK},
        {"slovak escape", slovak, IDOK, WayOut::Escape, IDCANCEL},
        {"slovak enter", slovak, IDOK, WayOut::Enter, IDOK},
        {"english button", english, IDCANCEL, WayOut::Button, IDOK},
        {"english escape", english, IDCANCEL, WayOut::Escape, IDOK},
        {"english close box", english, IDCANCEL, WayOut::CloseBox, IDOK},
        {"english enter", english, IDCANCEL, WayOut::Enter, IDOK},
        {"german button", german, IDOK, WayOut::Button, IDOK},
        {"german escape", german, IDOK, WayOut::Escape, IDCANCEL},
        {"german close box", german, IDOK, WayOut::CloseBox, IDCANCEL},
        {"german enter", german, IDOK, WayOut::Enter, IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // c refers into cases, which outlives every DoModal of the loop, so capturing it by
        // reference holds.
        SetModalDialogHook([&c](CDialog& shown) { TakeWayOut(shown, c.way, c.button); });
        const std::unique_ptr<CDialog> shown = c.make();
        // DoModal runs the hook once the dialog is shown and returns the result that the way out
        // produced.
        EXPECT_EQ(shown->DoModal(), c.result);
    }
}

TEST_F(SecondaryDialogsTest, TheAboutButtonIsPaintedInsideItsFrame) {
    WriteSetting("eng");
    OpenDialog();
    QImage about;
    QRect button;
    SetModalDialogHook([&](CDialog& shown) {
        // Grabbing inside the hook captures the About box while it is open.
        about = GrabPainted(shown);
        button = ControlRect(shown, IDOK);
        shown.SendCommand(IDOK);
    });
    Command(ID_HELP_ABOUT);
    ASSERT_FALSE(about.isNull());
    // The dark qRgb(20, 20, 20) must fill over a third of the button: a 60 by 24 button needs more
    // than 480 such pixels.
    const int face = CountColour(about, button, qRgb(20, 20, 20));
    const int caption = CountMatching(
        about, button, [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 100; });
    EXPECT_GT(face, button.width() * button.height() / 3);
    EXPECT_GT(caption, 5) << "the OK caption";
    // A pixel two in from the bottom-left corner samples the background, away from the button.
    EXPECT_EQ(about.pixel(2, about.height() - 2), qRgb(0, 0, 0)) << "black background";
}

TEST_F(SecondaryDialogsTest, EveryHelpLineShowsWholeAndInTheFaceOfItsNeighbours) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<CDialog>()> make;
    } cases[] = {
        {"slovak", [] { return std::make_unique<CHelpSkDlg>(); }},
        {"english", [] { return std::make_unique<CHelpEnDlg>(); }},
        {"german", [] { return std::make_unique<CHelpDeDlg>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CDialog> help = c.make();
        // Modeless creation lets the test read the controls without a modal run; DestroyWindow
        // ends it below.
        ASSERT_TRUE(help->CreateModeless());
        QList<StaticControl*> lines;
        for (QWidget* child : help->ClientWidget()->findChildren<QWidget*>()) {
            // Only StaticControl children count as lines; other widgets are skipped.
            if (auto* line = dynamic_cast<StaticControl*>(child)) lines << line;
        }
        ASSERT_EQ(lines.size(), 12) << "version, ten lines, signature";
        // The first line's font is the reference: every line, the first included, must share its
        // family, pixel size and stretch.
        const QFont first = lines.front()->ShownFont();
        for (StaticControl* line : lines) {
            SCOPED_TRACE(line->Text().toStdString());
            const QFont shown = line->ShownFont();
            EXPECT_EQ(shown.family(), first.family());
            EXPECT_EQ(shown.pixelSize(), first.pixelSize());
            EXPECT_EQ(shown.stretch(), first.stretch()) << "one width for all lines of a dialog";
            // "&&" in a label shows as one "&", so the width is measured on the text as shown.
            const QString text = QString(line->Text()).replace("&&", "&");
            // The text's advance in its shown font must fit the control's width, so no line is cut
            // off.
            EXPECT_LE(QFontMetrics(shown).horizontalAdvance(text), line->width()) << "the line shows whole";
        }
        help->DestroyWindow();
    }
}

}  // namespace
