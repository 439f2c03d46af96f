#pragma once

// Reading a grabbed dialog: where a control lies and how many of its
// pixels have a colour.

#include <QImage>
#include <QRect>
#include <functional>

class CWnd;

// The dialog's pixels once its painted buttons have been drawn.
QImage GrabPainted(CWnd& dialog);

// The control's rectangle in the dialog's client coordinates.
QRect ControlRect(CWnd& dialog, int id);

int CountMatching(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& matches);
int CountColour(const QImage& image, const QRect& area, QRgb colour);
// Small text is smoothed into its background: pixels close to the colour
// count, not only those that hit it exactly.
int CountNearColour(const QImage& image, const QRect& area, QRgb colour);
