/*
 * Paints push buttons against the brush their dialog gives them. Owner-drawn buttons show a
 * surface image that the window code draws into, inside an optional dialog frame.
 */
#include "platform/controls/ButtonControls.h"

#include <qdrawutil.h>
#include <QEvent>
#include <QPainter>

#include "platform/controls/ColourRequest.h"

bool PushButtonControl::event(QEvent* event) {
    if (event->type() == QEvent::ContextMenu && !isEnabled()) {
        event->ignore();
        // Returning false with the event ignored lets Qt pass the request on to the parent.
        return false;
    }
    return QPushButton::event(event);
}

void PushButtonControl::paintEvent(QPaintEvent* event) {
    // The face keeps the style's colours; the brush fills around it.
    const ControlColours colours = RequestColours(this, CTLCOLOR_BTN);
    {
        QPainter painter(this);
        painter.fillRect(rect(), colours.brush);
    }
    QPushButton::paintEvent(event);
}

OwnerDrawButton::OwnerDrawButton(DWORD exStyle, QWidget* parent)
    : QAbstractButton(parent), m_frame((exStyle & WS_EX_DLGMODALFRAME) ? 3 : 0) {}

void OwnerDrawButton::resizeEvent(QResizeEvent*) {
    // With a dialog frame of 3, a 100×30 button gets a 94×24 surface. expandedTo stops a button
    // smaller than its frame from asking for a negative size.
    const QSize client = size() - QSize(2 * m_frame, 2 * m_frame);
    QImage resized(client.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    resized.fill(Qt::transparent);
    if (!m_surface.isNull()) {
        QPainter painter(&resized);
        // The old drawing is kept at the top left, and any new area stays transparent until it is
        // redrawn.
        painter.drawImage(0, 0, m_surface);
    }
    m_surface = resized;
}

void OwnerDrawButton::SurfaceChanged() {
    if (m_surface == m_shown) return;
    m_shown = m_surface;
    update();
}

void OwnerDrawButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_frame > 0) {
        qDrawWinPanel(&painter, rect(), palette(), false);
        // Inside the 2-pixel panel, the button colour fills the gap up to the surface, which is
        // drawn at the frame offset.
        painter.fillRect(rect().adjusted(2, 2, -2, -2), palette().color(QPalette::Button));
    }
    painter.drawImage(ClientOrigin(), m_surface);
}
