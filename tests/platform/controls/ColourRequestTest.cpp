// Every control asks its dialog for colours by its kind each time it
// paints, and paints with the answer; owner-drawn buttons show only what the
// colour handler drew into them.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>

#include "TestDialog.h"
#include "platform/testing/TestSupport.h"

namespace {

QColor Colour(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

class ColourRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallTestResources();
        ASSERT_TRUE(m_dialog.CreateModeless());
    }

    // Where a control lies in the grabbed client area.
    QRect AreaOf(int id) { return m_dialog.GetDlgItem(id)->Widget()->geometry(); }
    QColor PixelAt(const QImage& image, QPoint at) { return image.pixelColor(at); }

    bool Asked(UINT kind, int id) const {
        return std::any_of(m_dialog.m_colourRequests.begin(), m_dialog.m_colourRequests.end(),
                           [&](const CTestDlg::ColourRequest& r) { return r.kind == kind && r.controlId == id; });
    }

    CTestDlg m_dialog;
};

TEST_F(ColourRequestTest, EachKindOfControlAsksAsItsKind) {
    GrabPixels(m_dialog);
    struct Case {
        UINT kind;
        int id;
    };
    const Case cases[] = {
        {CTLCOLOR_DLG, 0},
        {CTLCOLOR_STATIC, kLabelId},
        {CTLCOLOR_STATIC, kPictureId},
        {CTLCOLOR_EDIT, kFieldId},            // enabled and writable
        {CTLCOLOR_STATIC, kDisplayId},        // read-only
        {CTLCOLOR_STATIC, kDisabledFieldId},  // disabled
        {CTLCOLOR_BTN, kPushId},
    };
    for (const Case& c : cases) EXPECT_TRUE(Asked(c.kind, c.id)) << "kind " << c.kind << " control " << c.id;
    EXPECT_FALSE(Asked(CTLCOLOR_EDIT, kDisplayId));
    for (const CTestDlg::ColourRequest& r : m_dialog.m_colourRequests) {
        EXPECT_NE(r.controlId, kOwnerDrawnId) << "an owner-drawn button never paints itself";
    }
}

TEST_F(ColourRequestTest, FieldAsksAsStaticOnceDisabled) {
    m_dialog.GetDlgItem(kFieldId)->EnableWindow(FALSE);
    m_dialog.m_colourRequests.clear();
    GrabPixels(m_dialog);
    EXPECT_TRUE(Asked(CTLCOLOR_STATIC, kFieldId));
    EXPECT_FALSE(Asked(CTLCOLOR_EDIT, kFieldId));
}

TEST_F(ColourRequestTest, AnswersShowInThePixels) {
    const QImage image = GrabPixels(m_dialog);
    const QRect label = AreaOf(kLabelId);
    const QRect field = AreaOf(kFieldId);
    const QRect display = AreaOf(kDisplayId);
    CRect client;
    m_dialog.GetClientRect(&client);

    EXPECT_EQ(PixelAt(image, QPoint(client.right - 2, client.bottom - 2)), Colour(kDialogBrush));
    EXPECT_EQ(PixelAt(image, label.bottomRight() - QPoint(1, 1)), Colour(kStaticBrush));
    EXPECT_EQ(PixelAt(image, display.bottomRight() - QPoint(2, 2)), Colour(kStaticBrush));
    EXPECT_EQ(PixelAt(image, QPoint(field.left() + 4, field.center().y())), Colour(kEditBrush));

    // The label's text is drawn in the text colour it was given.
    bool yellowText = false;
    for (int x = label.left(); x <= label.right() && !yellowText; ++x) {
        for (int y = label.top(); y <= label.bottom(); ++y) {
            if (PixelAt(image, QPoint(x, y)) == Colour(kStaticText)) yellowText = true;
        }
    }
    EXPECT_TRUE(yellowText);
}

TEST_F(ColourRequestTest, OwnerDrawnButtonShowsTheHandlersDrawing) {
    const QImage image = GrabPixels(m_dialog);
    const QRect button = AreaOf(kOwnerDrawnId);
    EXPECT_EQ(PixelAt(image, button.topLeft() + QPoint(3, 3)), Colour(kButtonFace));
    // Raised edge: light at the top left, dark at the bottom right.
    EXPECT_GT(PixelAt(image, button.topLeft()).lightness(), 200);
    EXPECT_LT(PixelAt(image, button.bottomRight()).lightness(), 120);
    bool caption = false;
    for (int x = button.left(); x <= button.right() && !caption; ++x) {
        for (int y = button.top(); y <= button.bottom(); ++y) {
            if (PixelAt(image, QPoint(x, y)) == Colour(kButtonText)) caption = true;
        }
    }
    EXPECT_TRUE(caption);
}

TEST_F(ColourRequestTest, OwnerDrawnButtonPaintsNothingOfItsOwnInAnyState) {
    // Without the handler's drawing the button is see-through: the dialog's
    // background shows, whether the button is pressed or disabled.
    CTestDlg bare;
    bare.m_paintOwnerDrawn = false;
    ASSERT_TRUE(bare.CreateModeless());
    auto* button = static_cast<QAbstractButton*>(bare.GetDlgItem(kOwnerDrawnId)->Widget());
    const QRect area = button->geometry();
    for (int state = 0; state < 3; ++state) {
        if (state == 1) button->setDown(true);
        if (state == 2) button->setEnabled(false);
        const QImage image = GrabPixels(bare);
        for (QPoint at : {area.topLeft(), area.center(), area.bottomRight()}) {
            EXPECT_EQ(PixelAt(image, at), Colour(kDialogBrush)) << "state " << state;
        }
    }
}

TEST(DefaultColourTest, DialogWithoutColourHandlerGetsThePlatformDefaults) {
    InstallTestResources();
    CDialog plain(kTestDialogId);
    ASSERT_TRUE(plain.CreateModeless());
    const QImage image = GrabPixels(plain);
    CRect client;
    plain.GetClientRect(&client);
    EXPECT_EQ(image.pixelColor(client.right - 2, client.bottom - 2), QApplication::palette().color(QPalette::Window));
}

TEST(DrawingTest, DrawTextDrawsPrefixUnderlinedAndAmpersandOnce) {
    // "&&" draws one "&": the text is as wide as "A&B", not as "A&&B".
    QImage one(100, 20, QImage::Format_ARGB32);
    QImage other(100, 20, QImage::Format_ARGB32);
    auto draw = [](QImage& image, const char* text) {
        image.fill(Qt::white);
        CDC dc;
        dc.Begin(&image);
        CRect rect{0, 0, 100, 20};
        dc.DrawText(text, &rect, DT_SINGLELINE);
        dc.End();
    };
    draw(one, "A&&B");
    draw(other, "A&B");  // same glyphs, B underlined
    auto inkColumns = [](const QImage& image) {
        int last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < 14; ++y)
                if (image.pixelColor(x, y) != Qt::white) last = x;
        return last;
    };
    EXPECT_GT(inkColumns(one), inkColumns(other) + 3);  // "A&&B" shows an "&" between
    draw(other, "AB");
    QImage underlined(100, 20, QImage::Format_ARGB32);
    draw(underlined, "A&B");
    EXPECT_NE(underlined, other);  // the underline under B
}

}  // namespace
