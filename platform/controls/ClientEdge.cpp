/*
 * Draws one-pixel lines along the control's outer border in its palette's Dark and Light colours.
 */
#include "platform/controls/ClientEdge.h"

#include <QPainter>
#include <QWidget>

void DrawClientEdge(QPainter& painter, const QWidget& control) {
    const int right = control.width() - 1;
    const int bottom = control.height() - 1;
    painter.setPen(control.palette().color(QPalette::Dark));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(control.palette().color(QPalette::Light));
    // The light lines come last, so the two corners they share with the dark lines end up light.
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
}
