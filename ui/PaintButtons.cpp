#include "ui/PaintButtons.h"

#include "ui/ColourScheme.h"

namespace {

void PaintButton(CWnd& button, CString& caption) {
    CRect rect;
    button.GetWindowRect(&rect);
    // The button's own client coordinates: a framed button's edge then lies
    // outside its client area and is clipped away, its caption stays centred.
    button.ScreenToClient(&rect);
    CDC* dc = button.GetDC();
    if (dc == nullptr) return;
    dc->FillSolidRect(rect, CLR_BUTTON_FACE);
    dc->SetTextColor(CLR_BUTTON_TEXT);
    button.GetWindowText(caption);
    dc->DrawText(caption, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->DrawEdge(&rect, EDGE_RAISED, BF_RECT);
    button.ReleaseDC(dc);
}

}  // namespace

void PaintButtons(CWnd& dialog, const int* buttonIds) {
    CString caption;
    for (const int* id = buttonIds; *id != 0; ++id) {
        CWnd* button = dialog.GetDescendantWindow(*id, FALSE);
        if (button != nullptr) PaintButton(*button, caption);
    }
}
