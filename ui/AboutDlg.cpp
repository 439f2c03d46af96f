/*
 * The About box, filled with the current language's texts on init. It uses the shared colour step
 * and the painted OK button, like the other dialogs.
 */
#include "ui/AboutDlg.h"

#include "lang/TextTable.h"
#include "res/ResourceIds.h"
#include "ui/ColourScheme.h"
#include "ui/PaintButtons.h"

namespace {

// A zero ends the list, as PaintButtons requires.
constexpr int kPaintedButtons[] = {IDOK, 0};

}  // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUT, nullptr) {}

const MessageMap& CAboutDlg::GetMessageMap() const {
    // clang-format off
    static const MessageMap map{CDialog::GetMessageMap(), {
        OnMessage(WM_CTLCOLOR, &CAboutDlg::OnCtlColor),
    }};
    // clang-format on
    return map;
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The brush lives as long as the dialog; OnCtlColor returns it for every control it colours.
    m_brushBack.CreateSolidBrush(CLR_BACKGROUND);
    // The dedication text is set only when the template has that control.
    if (CWnd* dedication = GetDlgItem(IDC_DEDICATION)) {
        dedication->SetWindowText(g_textCurrent[TXT_DEDICATION].c_str());
    }
    SetWindowText(g_textCurrent[TXT_ABOUT_CAPTION].c_str());
    return TRUE;
}

HBRUSH CAboutDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    ApplySchemeColours(*this, pDC, pWnd, nCtlColor, EditColourRule::PlatformDefault);
    PaintButtons(*this, kPaintedButtons);
    return m_brushBack;
}
