/*
 * Keeps text and background colours apart from any surface and draws through a QPainter that Begin
 * opens on a device and End closes. Begin ends any earlier painter first. With no painter the
 * drawing calls return 0 or FALSE, and only the colour setters take effect.
 */
#include "platform/drawing/CDC.h"

#include <QPainter>

#include "platform/core/QtBridge.h"
#include "platform/drawing/GdiObjects.h"

// Black text on white until the window code sets its own colours.
CDC::CDC() : m_textColour(RGB(0, 0, 0)), m_bkColour(RGB(255, 255, 255)) {}

CDC::~CDC() {
    End();
}

void CDC::Begin(QPaintDevice* device) {
    End();
    m_painter = std::make_unique<QPainter>(device);
    m_painter->setFont(DefaultGuiFont());
}

void CDC::End() {
    if (m_painter) m_painter->end();
    m_painter.reset();
}

COLORREF CDC::SetTextColor(COLORREF colour) {
    COLORREF previous = m_textColour;
    m_textColour = colour;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF colour) {
    COLORREF previous = m_bkColour;
    m_bkColour = colour;
    return previous;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF colour) {
    SetBkColor(colour);
    if (m_painter) m_painter->fillRect(ToQRect(rect), ToQColor(colour));
}

int CDC::DrawText(const CString& text, CRect* rect, UINT format) {
    if (!m_painter || rect == nullptr) return 0;
    int flags = Qt::TextShowMnemonic;
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine | ((format & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop);
    } else {
        flags |= Qt::TextWordWrap | Qt::AlignTop;
    }
    const QRect area = ToQRect(*rect);
    QRect drawn;
    // save and restore keep the clip, pen and background mode from carrying over into later
    // drawing with the same painter.
    m_painter->save();
    m_painter->setClipRect(area, Qt::IntersectClip);
    m_painter->setPen(ToQColor(m_textColour));
    m_painter->setBackgroundMode(Qt::OpaqueMode);
    m_painter->setBackground(ToQColor(m_bkColour));
    m_painter->drawText(area, flags, ToQString(text), &drawn);
    m_painter->restore();
    // The height is that of the rectangle Qt reports for the laid-out text, not of the rect passed
    // in.
    return drawn.height();
}

namespace {

// One line along each side: top and left in one colour, bottom and right in
// the other.
void DrawFrameLines(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // An empty or inverted rect draws nothing.
    if (r.width() <= 0 || r.height() <= 0) return;
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(bottomRight);
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

BOOL CDC::DrawEdge(CRect* rect, UINT edge, UINT flags) {
    if (!m_painter || rect == nullptr) return FALSE;
    // Only a raised edge on all four sides is drawn; any other edge kind or partial set of sides
    // returns FALSE without drawing.
    if (edge != EDGE_RAISED || (flags & BF_RECT) != BF_RECT) return FALSE;
    // The classic raised edge: light outside top-left over a dark shadow,
    // a white highlight inside over a grey shadow.
    const QRect outer = ToQRect(*rect);
    m_painter->save();
    // Antialiasing is off so that each one-pixel line lands on whole pixels.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    DrawFrameLines(*m_painter, outer, QColor(227, 227, 227), QColor(105, 105, 105));
    // The inner ring sits one pixel in: for a 10×10 rect at 0,0 the outer lines run along 0 and 9
    // and the inner lines along 1 and 8.
    DrawFrameLines(*m_painter, outer.adjusted(1, 1, -1, -1), QColor(255, 255, 255), QColor(160, 160, 160));
    m_painter->restore();
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    if (!m_painter || icon == nullptr) return FALSE;
    // Takes the icon image whose width matches the 32-pixel icon metric, or else the first image
    // scaled to that size.
    const QImage image = icon->ImageOfSize(GetSystemMetrics(SM_CXICON));
    if (image.isNull()) return FALSE;
    m_painter->drawImage(QPoint(x, y), image);
    return TRUE;
}
