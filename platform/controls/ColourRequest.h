#pragma once

// A control about to paint asks its dialog for its colours, through the
// dialog's WM_CTLCOLOR handler, every time it paints.

#include <QColor>

#include "platform/core/WinTypes.h"

class QWidget;

struct ControlColours {
    QColor text;
    QColor background;  // behind text
    QColor brush;       // fills the control's background
};

ControlColours RequestColours(QWidget* asking, UINT kind);

// Sets the palette roles a Qt control paints with, only when they differ:
// a palette change repaints, and an unconditional one would repaint forever.
void ApplyColoursToPalette(QWidget* control, const ControlColours& colours, bool setText);
