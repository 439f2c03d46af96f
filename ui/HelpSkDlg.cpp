/*
 * The Slovak help dialog: a black brush made on init, the shared colour step, and its OK button
 * painted on every colour request. It needs no handler of its own for closing.
 */
#include "ui/HelpSkDlg.h"

#include "res/ResourceIds.h"
#include "ui/ColourScheme.h"
#include "ui/PaintButtons.h"

namespace {

constexpr int kPaintedButtons[] = {IDOK, 0};

}  // namespace

CHelpSkDlg::CHelpSkDlg(CWnd* pParent) : CDialog(IDD_HELP_SK, pParent) {}

const MessageMap& CHelpSkDlg::GetMessageMap() const {
    // clang-format off
    static const MessageMap map{CDialog::GetMessageMap(), {
        OnMessage(WM_CTLCOLOR, &CHelpSkDlg::OnCtlColor),
    }};
    // clang-format on
    return map;
}

void CHelpSkDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BOOL CHelpSkDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_brushBack.CreateSolidBrush(CLR_BACKGROUND);
    return TRUE;
}

HBRUSH CHelpSkDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    ApplySchemeColours(*this, pDC, pWnd, nCtlColor, EditColourRule::PlatformDefault);
    PaintButtons(*this, kPaintedButtons);
    return m_brushBack;
}
