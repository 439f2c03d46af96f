/*
 * A static control drawn by hand from Win32 style bits. The border width comes from
 * WS_EX_CLIENTEDGE and WS_BORDER, and alignment and wrapping come from SS_ bits. Colours are asked
 * for on every paint. The condensed face applies when the dialog sets it or when the control's own
 * one-line text overflows, so ShownFont depends on the current text and size.
 */
#include "platform/controls/StaticControl.h"

#include <algorithm>

#include <QPainter>

#include "platform/accessibility/AccessibleControls.h"
#include "platform/controls/ClientEdge.h"
#include "platform/controls/ColourRequest.h"

StaticControl::StaticControl(DWORD style, DWORD exStyle, QWidget* parent)
    : QWidget(parent), m_style(style), m_exStyle(exStyle) {}

void StaticControl::SetText(const QString& text) {
    m_text = text;
    update();
    // Text changes are announced to accessibility; picture changes are not.
    AnnounceStaticTextChanged(this);
}

void StaticControl::SetPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

int StaticControl::BorderWidth() const {
    // Client edge and plain border add up: with both, the inside starts kClientEdgeWidth + 1
    // pixels in.
    return ((m_exStyle & WS_EX_CLIENTEDGE) ? kClientEdgeWidth : 0) + ((m_style & WS_BORDER) ? 1 : 0);
}

int StaticControl::TextFlags() const {
    // A vertically centred static shows one line; the others wrap words.
    int flags = (m_style & SS_CENTERIMAGE) ? 0 : Qt::TextWordWrap;
    // Only centre and right are told apart; every other type, SS_LEFT and SS_BITMAP among them,
    // aligns left.
    switch (m_style & SS_TYPEMASK) {
    case SS_CENTER:
        flags |= Qt::AlignHCenter;
        break;
    case SS_RIGHT:
        flags |= Qt::AlignRight;
        break;
    default:
        flags |= Qt::AlignLeft;
        break;
    }
    flags |= (m_style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    // Without SS_NOPREFIX a single '&' underlines the next character and "&&" draws one '&'.
    if (!(m_style & SS_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    return flags;
}

// A wrapped line that does not fit below the first shows not at all, rather
// than as a row of clipped glyph tops.
QRect StaticControl::WholeLines(const QRect& inside) const {
    if (!(TextFlags() & Qt::TextWordWrap)) return inside;
    const int lineHeight = std::max(1, fontMetrics().lineSpacing());
    // Inside 40 high with 15-pixel lines keeps 2 lines, so the clip is 30 high; 10 high still
    // counts as 1 line, and the clip is min(10, 15) = 10.
    const int lines = std::max(1, inside.height() / lineHeight);
    return QRect(inside.topLeft(), QSize(inside.width(), std::min(inside.height(), lines * lineHeight)));
}

QRect StaticControl::Inside() const {
    const int border = BorderWidth();
    return rect().adjusted(border, border, -border, -border);
}

bool StaticControl::IsOneLine(const QRect& inside) const {
    // Anything shorter than two line spacings holds only one line, so only such controls can need
    // the condensed face.
    return inside.height() < 2 * fontMetrics().lineSpacing();
}

// The DejaVu faces run wider than the faces the templates were laid out
// for: a one-line text that would lose its last words takes the condensed
// face of its family instead.
bool StaticControl::NeedsCondensedFace() const {
    const QRect inside = Inside();
    // A doubled ampersand draws as one, so it is measured as one.
    const QString shown = QString(m_text).replace("&&", "&");
    return IsOneLine(inside) && fontMetrics().horizontalAdvance(shown) > inside.width();
}

void StaticControl::SetCondensedFace(bool condensed) {
    m_condensed = condensed;
    update();
}

QFont StaticControl::ShownFont() const {
    QFont shown = font();
    if (m_condensed || NeedsCondensedFace()) shown.setStretch(QFont::SemiCondensed);
    return shown;
}

void StaticControl::paintEvent(QPaintEvent*) {
    const ControlColours colours = RequestColours(this, CTLCOLOR_STATIC);
    QPainter painter(this);
    // The whole control, border ring included, is filled with the requested brush before anything
    // is drawn on it.
    painter.fillRect(rect(), colours.brush);
    const int border = BorderWidth();
    if (m_exStyle & WS_EX_CLIENTEDGE) DrawClientEdge(painter, *this);
    if (m_style & WS_BORDER) {
        // Puts the one-pixel black frame in the innermost pixel of the border ring, just inside
        // any client edge: with no client edge, at is 0 and the frame hugs the outer pixels.
        const int at = border - 1;
        painter.setPen(Qt::black);
        painter.drawRect(QRect(at, at, width() - 2 * at - 1, height() - 2 * at - 1));
    }
    const QRect inside = Inside();
    if ((m_style & SS_TYPEMASK) == SS_BITMAP) {
        // A picture is drawn unscaled at the inside's top-left, and no text is drawn.
        painter.drawImage(inside.topLeft(), m_picture);
        return;
    }
    painter.setPen(isEnabled() ? colours.text : palette().color(QPalette::Disabled, QPalette::WindowText));
    // Opaque mode fills each glyph run with the requested background colour rather than leaving
    // the brush fill.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(colours.background);
    painter.setFont(ShownFont());
    // Clips to whole lines while laying out in the full inside, so a partial last line is cut away
    // entirely.
    painter.setClipRect(WholeLines(inside));
    painter.drawText(inside, TextFlags(), m_text);
}
