/*
 * The English help dialog. It colours itself like the other help dialogs, but its one button
 * carries IDCANCEL. A click on that button is routed to OnCloseButton, which ends the dialog
 * through the base OK path.
 */
#include "ui/HelpEnDlg.h"

#include "res/ResourceIds.h"
#include "ui/ColourScheme.h"
#include "ui/PaintButtons.h"

namespace {

// The button to paint is IDCANCEL here, not IDOK, to match this dialog's template.
constexpr int kPaintedButtons[] = {IDCANCEL, 0};

}  // namespace

CHelpEnDlg::CHelpEnDlg(CWnd* pParent) : CDialog(IDD_HELP_EN, pParent) {}

const MessageMap& CHelpEnDlg::GetMessageMap() const {
    // clang-format off
    static const MessageMap map{CDialog::GetMessageMap(), {
        OnClicked(IDCANCEL, &CHelpEnDlg::OnCloseButton),
        OnMessage(WM_CTLCOLOR, &CHelpEnDlg::OnCtlColor),
    }};
    // clang-format on
    return map;
}

void CHelpEnDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BOOL CHelpEnDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_brushBack.CreateSolidBrush(CLR_BACKGROUND);
    return TRUE;
}

// Ends with OK although the button's id is IDCANCEL.
void CHelpEnDlg::OnCloseButton() {
    CDialog::OnOK();
}

HBRUSH CHelpEnDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    ApplySchemeColours(*this, pDC, pWnd, nCtlColor, EditColourRule::PlatformDefault);
    PaintButtons(*this, kPaintedButtons);
    return m_brushBack;
}
