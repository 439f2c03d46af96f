/*
 * The base handler runs first, so the scheme's settings override its text and background colours.
 * Statics always get yellow on black; edits get red on black only under RedOnBlack. Every other
 * control keeps the platform's colours.
 */
#include "ui/ColourScheme.h"

void ApplySchemeColours(CDialog& dialog, CDC* pDC, CWnd* pWnd, UINT nCtlColor, EditColourRule editRule) {
    dialog.CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetTextColor(CLR_STATIC_TEXT);
        pDC->SetBkColor(CLR_BACKGROUND);
    } else if (nCtlColor == CTLCOLOR_EDIT && editRule == EditColourRule::RedOnBlack) {
        pDC->SetTextColor(CLR_EDIT_TEXT);
        pDC->SetBkColor(CLR_BACKGROUND);
    }
}
