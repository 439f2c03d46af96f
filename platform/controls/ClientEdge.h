#pragma once

// The sunken edge of a control with WS_EX_CLIENTEDGE: dark along the top
// and left, light along the bottom and right, drawn by the control itself
// so that it shows whatever colours the dialog gives the control.

#include <QRect>

class QPainter;
class QWidget;

inline constexpr int kClientEdgeWidth = 2;

void DrawClientEdge(QPainter& painter, const QWidget& control);
