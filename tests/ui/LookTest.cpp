// The program's colours: what each colour request gets, and what the
// painted dialog shows.

#include <QColor>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QWidget>
#include <fstream>

#include "Pixels.h"
#include "WindowWaits.h"
#include "ZenfilDialogFixture.h"
#include "res/ResourceIds.h"
#include "ui/ColourScheme.h"
#include "ui/HelpEnDlg.h"

namespace fs = std::filesystem;

namespace {

// Exact pixel colours the painted dialog is expected to contain. The face and caption colours
// below are what painted buttons must show.
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kButtonFace = qRgb(20, 20, 20);
constexpr QRgb kButtonCaption = qRgb(255, 255, 35);

// What one colour request leaves behind: the text and background colours set on the device
// context, and the brush returned for painting the control's background.
struct Colours {
    COLORREF text;
    COLORREF background;
    HBRUSH brush;
};

// Sends the colour request a control makes before it paints.
Colours RequestColours(CWnd& dialog, CWnd* asking, UINT kind) {
    // The request goes through the dialog's own dispatch, so the handler the dialog class installs
    // answers it. The colours are read back from the context afterwards, and the result value is
    // taken as the brush.
    CDC dc;
    Message request;
    request.message = WM_CTLCOLOR;
    request.wParam = kind;
    request.dc = &dc;
    request.window = asking;
    const LRESULT brush = dialog.Deliver(request);
    return {dc.GetTextColor(), dc.GetBkColor(), reinterpret_cast<HBRUSH>(brush)};
}

// The platform's own colours for a kind, as a dialog without a scheme gets.
Colours DefaultColours(CDialog& dialog, CWnd* asking, UINT kind) {
    CDC dc;
    // The base-class handler is called directly, bypassing any override, to get the colours a
    // dialog without a scheme would set.
    dialog.CDialog::OnCtlColor(&dc, asking, kind);
    return {dc.GetTextColor(), dc.GetBkColor(), nullptr};
}

class LookTest : public ZenfilDialogTest {
protected:
    // Every test here opens the dialog in English, so captions, and with them the painted pixels,
    // are the same in each test.
    void SetUp() override {
        ZenfilDialogTest::SetUp();
        WriteSetting("eng");
    }

    QImage Grab() { return GrabPainted(*dialog); }
};

// Static requests (the status line, a disabled key field and the read-only path) get the static
// text colour, and the enabled key field gets the edit colour. Button and dialog requests keep the
// platform's colours, yet every request returns one brush.
TEST_F(LookTest, ColourRequestsGetTheSchemeByKind) {
    OpenDialog();
    CWnd* status = dialog->GetDlgItem(IDC_STATUS);
    CWnd* key = dialog->GetDlgItem(IDC_KEY);
    CWnd* path = dialog->GetDlgItem(IDC_PATH);
    CWnd* start = dialog->GetDlgItem(IDC_START);

    const struct {
        const char* name;
        CWnd* asking;
        UINT kind;
        bool schemed;  // false: the platform's defaults stay
        COLORREF text;
    } cases[] = {
        {"status line", status, CTLCOLOR_STATIC, true, CLR_STATIC_TEXT},
        {"disabled key field", key, CTLCOLOR_STATIC, true, CLR_STATIC_TEXT},
        {"read-only path display", path, CTLCOLOR_STATIC, true, CLR_STATIC_TEXT},
        {"enabled key field", key, CTLCOLOR_EDIT, true, CLR_EDIT_TEXT},
        {"push button", start, CTLCOLOR_BTN, false, 0},
        {"dialog", dialog.get(), CTLCOLOR_DLG, false, 0},
    };
    // Holds the brush of the first case; each later case must return the identical handle.
    HBRUSH first = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Colours got = RequestColours(*dialog, c.asking, c.kind);
        if (c.schemed) {
            EXPECT_EQ(got.text, c.text);
            EXPECT_EQ(got.background, CLR_BACKGROUND);
        } else {
            const Colours defaults = DefaultColours(*dialog, c.asking, c.kind);
            EXPECT_EQ(got.text, defaults.text);
            EXPECT_EQ(got.background, defaults.background);
        }
        ASSERT_NE(got.brush, nullptr);
        if (first == nullptr) first = got.brush;
        EXPECT_EQ(got.brush, first) << "every request returns the one black brush";
    }
}

// A help dialog answers edit requests with the platform's colours but still returns a brush, while
// its static requests get the scheme's text colour.
TEST_F(LookTest, AHelpDialogLeavesEditRequestsToThePlatform) {
    CHelpEnDlg help;
    ASSERT_TRUE(help.CreateModeless());
    const Colours got = RequestColours(help, &help, CTLCOLOR_EDIT);
    const Colours defaults = DefaultColours(help, &help, CTLCOLOR_EDIT);
    EXPECT_EQ(got.text, defaults.text);
    EXPECT_EQ(got.background, defaults.background);
    EXPECT_NE(got.brush, nullptr);
    const Colours statics = RequestColours(help, &help, CTLCOLOR_STATIC);
    EXPECT_EQ(statics.text, CLR_STATIC_TEXT);
    // Created modeless, so it is destroyed explicitly before the test ends.
    help.DestroyWindow();
}

TEST_F(LookTest, TheDialogIsBlackWithYellowTextAndARedKey) {
    OpenDialog();
    Command(IDC_CHOICE);
    Command(IDC_ENCRYPT);
    TypeKey("secret");
    const QImage image = Grab();

    // The counts are lower bounds: they require some yellow glyph pixels and some red mask pixels
    // to be painted, not a particular font or number of glyphs.
    EXPECT_EQ(image.pixel(2, 2), kBlack) << "background";
    const QRect status = ControlRect(*dialog, IDC_STATUS);
    EXPECT_GT(CountColour(image, status, kYellow), 20) << "status text";
    // The top-left pixel of the status rectangle lies outside its text, so it shows whether the
    // status line paints the black background.
    EXPECT_EQ(image.pixel(status.left(), status.top()), kBlack) << "status line background";
    EXPECT_GT(CountNearColour(image, ControlRect(*dialog, IDC_KEY_LABEL), kYellow), 5) << "key label";
    EXPECT_GT(CountColour(image, ControlRect(*dialog, IDC_KEY), kRed), 5) << "key mask in red";
    EXPECT_GT(CountColour(image, ControlRect(*dialog, IDC_KEY), kBlack), 20) << "key field background";
}

// More than half the button must be face colour, with some caption pixels.
TEST_F(LookTest, PaintedButtonsShowFaceCaptionAndRaisedEdgeWhateverTheirState) {
    OpenDialog();
    const QRect choice = ControlRect(*dialog, IDC_CHOICE);
    const QImage image = Grab();
    const QImage button = image.copy(choice);

    EXPECT_GT(CountColour(button, button.rect(), kButtonFace), button.width() * button.height() / 2);
    EXPECT_GT(CountColour(button, button.rect(), kButtonCaption), 10);
    // At mid height, the left edge must be lighter than the face and than the right edge. For a
    // button 24 pixels high, pixel (0,12) must also equal pixel (12,0), tying the left and top
    // edges to one colour.
    const int middle = button.height() / 2;
    const QColor left = button.pixelColor(0, middle);
    const QColor right = button.pixelColor(button.width() - 1, middle);
    EXPECT_GT(left.lightness(), QColor(kButtonFace).lightness()) << "light top-left edge";
    EXPECT_GT(left.lightness(), right.lightness()) << "dark bottom-right edge";
    EXPECT_EQ(button.pixel(0, middle), button.pixel(middle, 0)) << "edge runs along the top as well";

    dialog->GetDlgItem(IDC_CHOICE)->EnableWindow(FALSE);
    // The comparison is of whole images, so a disabled button may not differ by a single pixel.
    EXPECT_EQ(Grab().copy(choice), button) << "a disabled painted button looks the same";
}

// German and English captions of the End button must paint differently. Switching back must give
// pixels identical to the first English image, so nothing of the German caption remains.
TEST_F(LookTest, AChangedCaptionIsPaintedAtTheNextRequest) {
    OpenDialog();
    const QRect end = ControlRect(*dialog, IDC_END);
    const QImage english = Grab().copy(end);
    Command(ID_LANG_GERMAN);
    const QImage german = Grab().copy(end);
    EXPECT_NE(english, german);
    EXPECT_GT(CountColour(german, german.rect(), kButtonCaption), 10);
    Command(ID_LANG_ENGLISH);
    EXPECT_EQ(Grab().copy(end), english);
}

// Columns of the area that hold the colour, counted as runs of at least
// minWidth adjacent columns: one run per mask character of a key.
int ColumnRuns(const QImage& image, const QRect& area, QRgb colour, int minWidth) {
    // Columns are scanned one past the right edge so a run that touches the edge is still closed
    // and counted. With minWidth 3, the column pattern 1,1,1,0,1,1 gives one run: the trailing run
    // of two is too narrow.
    int runs = 0;
    int width = 0;
    for (int x = area.left(); x <= area.right() + 1; ++x) {
        const bool holds = x <= area.right() && CountColour(image, QRect(x, area.top(), 1, area.height()), colour) > 0;
        if (holds) {
            ++width;
            continue;
        }
        if (width >= minWidth) ++runs;
        width = 0;
    }
    return runs;
}

// The first pass is disabled because no encrypt command has run yet. In both states the midpoints
// of the four border lines must not be black, and top and left must be darker than bottom and
// right.
TEST_F(LookTest, TheKeyFieldShowsItsSunkenEdgeEnabledAndDisabled) {
    OpenDialog();
    const QRect key = ControlRect(*dialog, IDC_KEY);
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        if (enabled) Command(IDC_ENCRYPT);
        ASSERT_EQ(Enabled(IDC_KEY), enabled);
        const QImage image = Grab();
        const int middleX = key.center().x();
        const int middleY = key.center().y();
        const QColor top = image.pixelColor(middleX, key.top());
        const QColor left = image.pixelColor(key.left(), middleY);
        const QColor bottom = image.pixelColor(middleX, key.bottom());
        const QColor right = image.pixelColor(key.right(), middleY);
        for (const QColor& edge : {top, left, bottom, right}) EXPECT_NE(edge.rgb(), kBlack) << "an edge on black";
        EXPECT_LT(top.lightness(), bottom.lightness()) << "dark above, light below: sunken";
        EXPECT_LT(left.lightness(), right.lightness());
    }
}

TEST_F(LookTest, ATwentyCharacterKeyShowsWholeWithAndWithoutTheFocus) {
    OpenDialog();
    Command(IDC_CHOICE);
    Command(IDC_ENCRYPT);
    TypeKey("abcdefghijklmnopqrst");
    QWidget* field = dialog->GetDlgItem(IDC_KEY)->Widget();
    const QRect key = ControlRect(*dialog, IDC_KEY);
    // The window is activated first so that hasFocus can report true for a widget in it.
    ASSERT_TRUE(ActivateAndWait(dialog->Widget()));
    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        ASSERT_TRUE(FocusAndWait(focused ? field : dialog->GetDlgItem(IDC_CHOICE)->Widget()));
        EXPECT_EQ(field->hasFocus(), focused);
        // Twenty typed characters must give twenty separate red runs at least three columns wide,
        // with the focus both in the field and away from it, so no mask is cut off at either edge.
        EXPECT_EQ(ColumnRuns(Grab(), key, kRed, 3), 20) << "one whole mask per character";
    }
}

TEST_F(LookTest, ALongPathKeepsItsFileNameAndAShortOneShowsWhole) {
    fs::path folder = workFolder;
    // Each folder name is 34 characters, so with separators the path gains about 280 characters,
    // more than the display can show on its line.
    for (int level = 0; level < 8; ++level) folder /= "a-folder-with-a-rather-long-name-" + std::to_string(level);
    fs::create_directories(folder);
    const std::string name = "the-chosen-file.txt";
    const fs::path deep = folder / name;
    std::ofstream(deep) << "x";
    const fs::path shallow = WriteFile("plan.txt", "x");

    OpenDialog();
    Command(IDC_CHOICE);
    Command(IDC_ENCRYPT);
    auto* display = static_cast<QPlainTextEdit*>(dialog->GetDlgItem(IDC_PATH)->Widget());

    ChooseNext(deep);
    Command(IDC_OPEN);
    const std::string shown = display->toPlainText().toStdString();
    EXPECT_EQ(Text(IDC_PATH), deep.string()) << "the field still holds the whole path";
    // The shown text is elided with "…". It keeps the file name after its slash and the first four
    // characters of the work folder, while the field's own text stays whole.
    EXPECT_TRUE(shown.ends_with("/" + name)) << shown;
    EXPECT_NE(shown.find("…"), std::string::npos) << shown;
    EXPECT_TRUE(shown.starts_with(workFolder.string().substr(0, 4))) << "the folder keeps its start";
    EXPECT_EQ(display->verticalScrollBar()->maximum(), 0) << "every shown line is in view";

    ChooseNext(shallow);
    Command(IDC_OPEN);
    // A path short enough to fit is shown exactly as it is, without elision.
    EXPECT_EQ(display->toPlainText().toStdString(), shallow.string());
}

// A name may hold a newline, an escape or bytes that are not UTF-8; the
// display shows a visible stand-in for each and keeps the path on its line.
TEST_F(LookTest, ANameWithControlCharactersStaysOnOneLineWithVisibleStandIns) {
    // The name holds a newline, an escape byte and a byte that is not valid UTF-8.
    const fs::path odd = WriteFile("a\nb\x1B[2J\xFF.txt", "x");

    OpenDialog();
    Command(IDC_CHOICE);
    Command(IDC_ENCRYPT);
    auto* display = static_cast<QPlainTextEdit*>(dialog->GetDlgItem(IDC_PATH)->Widget());
    ChooseNext(odd);
    Command(IDC_OPEN);

    const std::string shown = display->toPlainText().toStdString();
    // The field's text keeps the newline and escape bytes, while the invalid byte already reads as
    // U+FFFD.
    EXPECT_TRUE(Text(IDC_PATH).ends_with("/a\nb\x1B[2J\uFFFD.txt")) << "only the drawing changes: " << Text(IDC_PATH);
    // U+240A and U+241B are the Unicode control pictures for line feed and escape, which the
    // display draws in place of the raw bytes.
    EXPECT_TRUE(shown.ends_with("/a\u240Ab\u241B[2J\uFFFD.txt")) << shown;
    EXPECT_EQ(shown.find_first_of("\n\r\x1B"), std::string::npos) << shown;
    // A single block means no line break reached the display's document.
    EXPECT_EQ(display->document()->blockCount(), 1);
    EXPECT_EQ(display->verticalScrollBar()->maximum(), 0) << "every shown line is in view";
}

}  // namespace
