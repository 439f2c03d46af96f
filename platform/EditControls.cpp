/*
 * Builds Qt edit fields from Windows style bits: frame, password echo, centring, read-only and
 * scroll bars. The single-line field runs a validator that refuses any character Windows-1250
 * cannot hold and any growth past its limit. Before each paint, both fields ask RequestColours for
 * colours as an edit or as a static.
 */
#include "platform/EditControls.h"

#include "codepage/Windows1250.h"
#include "platform/ColourRequest.h"

namespace {

bool HasFrame(DWORD style, DWORD exStyle) {
    return (style & WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
}

// Read-only and disabled fields ask as statics, the others as edits.
UINT ColourKindOf(const QWidget* field, bool readOnly) {
    return field->isEnabled() && !readOnly ? CTLCOLOR_EDIT : CTLCOLOR_STATIC;
}

}  // namespace

Windows1250Validator::Windows1250Validator(QLineEdit* field) : QValidator(field) {
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_currentLength = static_cast<int>(text.toStdU32String().size()); });
}

QValidator::State Windows1250Validator::validate(QString& input, int&) const {
    const std::u32string characters = input.toStdU32String();
    for (char32_t c : characters) {
        if (!IsWindows1250Representable(c)) return Invalid;
    }
    const auto count = static_cast<int>(characters.size());
    // Going over the limit is refused only when the text grows. With a limit of 5 and a current
    // length of 7, a change to 6 passes and one to 8 does not.
    if (m_limit > 0 && count > m_limit && count > m_currentLength) return Invalid;
    return Acceptable;
}

LineEditControl::LineEditControl(DWORD style, DWORD exStyle, QWidget* parent)
    : QLineEdit(parent), m_validator(new Windows1250Validator(this)) {
    setValidator(m_validator);
    setFrame(HasFrame(style, exStyle));
    if (style & ES_PASSWORD) setEchoMode(QLineEdit::Password);
    if (style & ES_CENTER) setAlignment(Qt::AlignCenter);
    setReadOnly(style & ES_READONLY);
}

void LineEditControl::paintEvent(QPaintEvent* event) {
    ApplyColoursToPalette(this, RequestColours(this, ColourKindOf(this, isReadOnly())), true);
    QLineEdit::paintEvent(event);
}

MultiLineEditControl::MultiLineEditControl(DWORD style, DWORD exStyle, QWidget* parent)
    : QPlainTextEdit(parent) {
    setReadOnly(style & ES_READONLY);
    // Long words break anywhere, so nothing hides where the horizontal scroll bar is turned off.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!HasFrame(style, exStyle)) setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(1);
}

void MultiLineEditControl::paintEvent(QPaintEvent* event) {
    const ControlColours colours = RequestColours(this, ColourKindOf(this, isReadOnly()));
    ApplyColoursToPalette(this, colours, true);
    // The text is drawn on the viewport, so it needs the colours as well as the frame around it.
    ApplyColoursToPalette(viewport(), colours, true);
    QPlainTextEdit::paintEvent(event);
}
