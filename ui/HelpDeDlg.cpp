/*
 * The German help dialog. It creates its black brush on init and, on every colour request, applies
 * the shared scheme and repaints its single OK button. Closing it with OK only passes through to
 * the base dialog.
 */
#include "ui/HelpDeDlg.h"

#include "res/ResourceIds.h"
#include "ui/ColourScheme.h"
#include "ui/PaintButtons.h"

namespace {

// Only the OK button is painted; the zero ends the list.
constexpr int kPaintedButtons[] = {IDOK, 0};

}  // namespace

CHelpDeDlg::CHelpDeDlg(CWnd* pParent) : CDialog(IDD_HELP_DE, pParent) {}

const MessageMap& CHelpDeDlg::GetMessageMap() const {
    // clang-format off
    static const MessageMap map{CDialog::GetMessageMap(), {
        OnMessage(WM_CTLCOLOR, &CHelpDeDlg::OnCtlColor),
    }};
    // clang-format on
    return map;
}

void CHelpDeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BOOL CHelpDeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_brushBack.CreateSolidBrush(CLR_BACKGROUND);
    return TRUE;
}

// Just ends the dialog the base dialog's way.
void CHelpDeDlg::OnOK() {
    CDialog::OnOK();
}

HBRUSH CHelpDeDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    ApplySchemeColours(*this, pDC, pWnd, nCtlColor, EditColourRule::PlatformDefault);
    PaintButtons(*this, kPaintedButtons);
    return m_brushBack;
}
