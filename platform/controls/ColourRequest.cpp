/*
 * Asks a control's top-level window for the control's colours. It delivers a WM_CTLCOLOR message
 * carrying a scratch CDC, then reads the text and background colours the handler set on that CDC,
 * along with the brush it returned.
 */
#include "platform/controls/ColourRequest.h"

#include <QPalette>
#include <QWidget>

#include "platform/core/QtBridge.h"
#include "platform/drawing/CDC.h"
#include "platform/drawing/GdiObjects.h"
#include "platform/windows/CWnd.h"

ControlColours RequestColours(QWidget* asking, UINT kind) {
    CWnd* dialog = WindowOfWidget(asking->window());
    CDC dc;
    LRESULT brush = 0;
    if (dialog != nullptr) {
        Message request;
        request.message = WM_CTLCOLOR;
        request.wParam = kind;
        request.dc = &dc;
        request.window = WindowOfWidget(asking);
        brush = dialog->Deliver(request);
    }
    // The handler's result is read as a BrushObject pointer. A result of 0, also when the window
    // is no CWnd, fills with the CDC's background colour instead.
    const auto* brushObject = reinterpret_cast<const BrushObject*>(brush);
    const QColor fill = brushObject != nullptr ? brushObject->colour : ToQColor(dc.GetBkColor());
    return ControlColours{ToQColor(dc.GetTextColor()), ToQColor(dc.GetBkColor()), fill};
}

void ApplyColoursToPalette(QWidget* control, const ControlColours& colours, bool setText) {
    QPalette palette = control->palette();
    // All three groups are set, so the colours hold when the window loses focus or the control is
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colours.brush);
        palette.setColor(group, QPalette::Window, colours.brush);
        // A disabled control shows its text in the platform's grey.
        if (setText && group != QPalette::Disabled) palette.setColor(group, QPalette::Text, colours.text);
    }
    if (palette != control->palette()) control->setPalette(palette);
}
