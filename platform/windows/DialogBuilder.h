#pragma once

// Turns a dialog template into widgets: dialog units become pixels with the
// base units of the dialog's font (x * average width / 4, y * height / 8).

#include <QFont>
#include <QRect>
#include <memory>

#include "platform/core/Resources.h"

class CWnd;
class QWidget;

struct DialogUnits {
    int baseX;  // average character width, pixels
    int baseY;  // character height, pixels
    QRect ToPixels(int x, int y, int cx, int cy) const;
};

QFont FontOfTemplate(const FontTemplate& font);
DialogUnits BaseUnitsOf(const QFont& font);

// The control's widget inside the client area, and the window object that
// stands for it; a click of a button goes to onCommand.
std::unique_ptr<CWnd> CreateControl(const ControlTemplate& control, QWidget* client, const DialogUnits& units,
                                    const QFont& font, std::function<void(int)> onCommand);
