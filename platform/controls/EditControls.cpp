#include "platform/controls/EditControls.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QToolTip>

#include "codepage/Windows1250.h"
#include "platform/application/InterfaceLanguage.h"
#include "platform/controls/ClientEdge.h"
#include "platform/controls/ColourRequest.h"
#include "platform/controls/PathElision.h"
#include "platform/controls/VisibleCharacters.h"
#include "platform/windows/Seams.h"

namespace {

// Qt's own room inside a single-line field: a margin at either side of the
// text and the cursor after it.
constexpr int kLineEditTextMargins = 2 * 2 + 1;
// Floor for the mask font: a long limit in a narrow field stops shrinking here even if the masks
// still overflow.
constexpr int kSmallestMaskPixels = 6;
// How long the refused-character note stays up.
constexpr int kNoteMilliseconds = 3000;

// Any one of a plain border, a sunken client edge or a static edge counts as a frame.
bool HasFrame(DWORD style, DWORD exStyle) {
    return (style & WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
}

// Read-only and disabled fields ask as statics, the others as edits.
UINT ColourKindOf(const QWidget* field, bool readOnly) {
    return field->isEnabled() && !readOnly ? CTLCOLOR_EDIT : CTLCOLOR_STATIC;
}

}  // namespace

// Counts code points after every change, so when validate runs, m_currentLength is the length of
// the text before that edit.
Windows1250Validator::Windows1250Validator(QLineEdit* field) : QValidator(field) {
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_currentLength = static_cast<int>(text.toStdU32String().size()); });
}

// validate is const, so the refusal reason is kept in a mutable member for OnInputRejected to read
// right after.
QValidator::State Windows1250Validator::validate(QString& input, int&) const {
    const std::u32string characters = input.toStdU32String();
    for (char32_t c : characters) {
        if (!IsWindows1250Representable(c)) {
            m_lastRefusal = Refusal::Character;
            return Invalid;
        }
    }
    const auto count = static_cast<int>(characters.size());
    // Growing past the limit is refused, shrinking never is. Limit 8, program-set text of 10: an
    // edit giving 9 passes (9 ≤ 10), one giving 11 is refused.
    if (m_limit > 0 && count > m_limit && count > m_currentLength) {
        m_lastRefusal = Refusal::Length;
        return Invalid;
    }
    m_lastRefusal = Refusal::None;
    return Acceptable;
}

LineEditControl::LineEditControl(DWORD style, DWORD exStyle, QWidget* parent)
    : QLineEdit(parent), m_validator(new Windows1250Validator(this)), m_clientEdge(exStyle & WS_EX_CLIENTEDGE) {
    setValidator(m_validator);
    // The toolkit's frame takes its colours from the control's background,
    // so on a black field it vanishes; the sunken edge is drawn here.
    setFrame(HasFrame(style, exStyle) && !m_clientEdge);
    // Keeps the text clear of the sunken edge that paintEvent draws over the field.
    if (m_clientEdge) setContentsMargins(kClientEdgeWidth, kClientEdgeWidth, kClientEdgeWidth, kClientEdgeWidth);
    if (style & ES_PASSWORD) setEchoMode(QLineEdit::Password);
    if (style & ES_CENTER) setAlignment(Qt::AlignCenter);
    setReadOnly(style & ES_READONLY);
    connect(this, &QLineEdit::inputRejected, this, [this] { OnInputRejected(); });
}

// The mask size depends on the limit, so it is refitted each time the limit changes.
void LineEditControl::SetLimit(int characters) {
    m_validator->SetLimit(characters);
    FitMasksToLimit();
}

// A masked field cannot scroll the user's text into view in a way that
// tells anything, so its limit of masks must show whole: the masks shrink
// until they do.
void LineEditControl::FitMasksToLimit() {
    const int limit = m_validator->Limit();
    // Only masked fields with a real limit are fitted; plain text or limit 0 keeps the font
    // untouched.
    if (echoMode() != QLineEdit::Password || limit <= 0) return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QChar mask(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, this));
    const QString masks(limit, mask);
    // contentsRect already excludes any client-edge margins; the text margins and cursor are taken
    // off as well.
    const int room = contentsRect().width() - kLineEditTextMargins;
    QFont fitted = font();
    // Shrinks one pixel at a time. For example, 20 masks in room 95 shrink until their width is at
    // most 95 or the size reaches 6.
    while (fitted.pixelSize() > kSmallestMaskPixels && QFontMetrics(fitted).horizontalAdvance(masks) > room) {
        fitted.setPixelSize(fitted.pixelSize() - 1);
    }
    // Sets the font only when it changed, so an unchanged field gets no font change.
    if (fitted != font()) setFont(fitted);
}

// Every refusal beeps; the note appears only for a character the code page lacks, and only when a
// note text exists.
void LineEditControl::OnInputRejected() {
    Beep();
    const std::string& note = RefusedCharacterNote();
    if (m_validator->LastRefusal() != Windows1250Validator::Refusal::Character || note.empty()) return;
    // The note is placed under the field's lower-left corner, in screen coordinates.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), QString::fromStdString(note), this, QRect(),
                       kNoteMilliseconds);
}

void LineEditControl::paintEvent(QPaintEvent* event) {
    // Colours are asked anew on each paint, so a changed answer shows at the next repaint;
    // read-only or disabled fields ask as statics.
    ApplyColoursToPalette(this, RequestColours(this, ColourKindOf(this, isReadOnly())), true);
    QLineEdit::paintEvent(event);
    // The sunken edge is drawn after Qt's painting so that it lies on top.
    if (m_clientEdge) {
        QPainter painter(this);
        DrawClientEdge(painter, *this);
    }
}

MultiLineEditControl::MultiLineEditControl(DWORD style, DWORD exStyle, QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(style & ES_READONLY);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A vertical bar appears only with WS_VSCROLL; wrapping makes a horizontal one needless.
    setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!HasFrame(style, exStyle)) setFrameShape(QFrame::NoFrame);
    // Fits subtracts this margin on each side when measuring.
    document()->setDocumentMargin(1);
}

void MultiLineEditControl::SetText(const QString& text) {
    m_text = text;
    ShowFittingText();
}

// When read-only, the stored whole text is returned, not the possibly elided display; an editable
// field returns what the user typed.
QString MultiLineEditControl::Text() const {
    return isReadOnly() ? m_text : toPlainText();
}

// Lays the text out with the field's font and wrap mode at the viewport width less margins, sums
// the line heights and compares with the usable height. Viewport 200x40, margin 1: two 17-pixel
// lines (34 ≤ 38) fit, three (51) do not.
bool MultiLineEditControl::Fits(const QString& text) const {
    const qreal margin = document()->documentMargin();
    const qreal width = viewport()->width() - 2 * margin;
    const qreal height = viewport()->height() - 2 * margin;
    QTextLayout layout(text, font());
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(wordWrapMode());
    layout.setTextOption(option);
    qreal used = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        used += line.height();
    }
    layout.endLayout();
    return used <= height;
}

void MultiLineEditControl::ShowFittingText() {
    // What the field holds stays as it is; only what is drawn is made safe.
    const QString shown =
        isReadOnly() ? ElideFolderPart(WithVisibleControls(m_text), [this](const QString& text) { return Fits(text); })
                     : m_text;
    // Replaces the document only when the shown text differs, so repeated resizes do not reset it.
    if (shown != toPlainText()) setPlainText(shown);
}

void MultiLineEditControl::resizeEvent(QResizeEvent* event) {
    // The base resize runs first so that the viewport has its new size before Fits measures it.
    QPlainTextEdit::resizeEvent(event);
    if (isReadOnly()) ShowFittingText();
}

void MultiLineEditControl::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && isReadOnly()) ShowFittingText();
}

void MultiLineEditControl::paintEvent(QPaintEvent* event) {
    const ControlColours colours = RequestColours(this, ColourKindOf(this, isReadOnly()));
    ApplyColoursToPalette(this, colours, true);
    // The text is drawn on the viewport, which has its own palette, so both get the colours.
    ApplyColoursToPalette(viewport(), colours, true);
    QPlainTextEdit::paintEvent(event);
}
