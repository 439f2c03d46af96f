/*
 * Builds the resources the dialog tests share and implements CTestDlg, a dialog that records what
 * the framework asks of it. MakeTestResources puts together one dialog template with nine
 * controls, two menus, a bitmap, a string and an icon. InstallTestResources builds that set once
 * and installs it on each call. CTestDlg's message map sends the push button, a menu command,
 * colour requests and context menus to handlers that update counters and fields the tests read
 * back. OnInitDialog makes the three brushes that OnCtlColor answers with, and OnCtlColor also
 * redraws the owner-drawn button on each request unless m_paintOwnerDrawn is false.
 */
#include "TestDialog.h"

namespace {

ResourceSet MakeTestResources() {
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    ResourceSet set;
    // The template names kTestMenuId, the first menu added below, as its menu, and carries its own
    // font because DS_SETFONT is set.
    DialogTemplate dialog{kTestDialogId,
                          0,
                          0,
                          200,
                          120,
                          WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                          0,
                          kTestMenuId,
                          FontTemplate{"MS Sans Serif", 8},
                          "Test dialog",
                          {}};
    // The edit controls cover three states the colour tests tell apart: writable (kFieldId),
    // read-only (kDisplayId) and disabled (kDisabledFieldId). "A && B" holds a literal ampersand,
    // while "&Label" marks a prefix letter. The picture's last value, kTestBitmapId, refers to the
    // bitmap added below.
    dialog.controls = {
        {kLabelId, ControlClass::Static, "&Label", 5, 5, 60, 10, kChild | SS_LEFT},
        {kCentredId, ControlClass::Static, "A && B", 70, 5, 60, 10, kChild | SS_CENTER},
        {kPushId, ControlClass::Button, "&Push", 5, 20, 50, 14, kChild | WS_TABSTOP | BS_FLAT},
        {kOwnerDrawnId, ControlClass::Button, "&Owner", 60, 20, 50, 14, kChild | WS_TABSTOP | BS_OWNERDRAW},
        {kFieldId, ControlClass::Edit, "", 5, 40, 80, 12, kChild | WS_TABSTOP | ES_CENTER | ES_PASSWORD,
         WS_EX_CLIENTEDGE},
        {kDisplayId, ControlClass::Edit, "", 5, 56, 120, 20, kChild | ES_MULTILINE | ES_READONLY},
        {kProgressId, ControlClass::Progress, "", 5, 80, 100, 6, kChild | PBS_SMOOTH | WS_BORDER},
        {kPictureId, ControlClass::Static, "", 150, 40, 10, 10, kChild | SS_BITMAP, 0, kTestBitmapId},
        {kDisabledFieldId, ControlClass::Edit, "grey", 100, 90, 60, 12, kChild | WS_DISABLED, WS_EX_CLIENTEDGE},
    };
    set.dialogs.push_back(dialog);
    set.menus.push_back(
        MenuTemplate{kTestMenuId, {{"&File", 0, {{"&Run", kMenuCommandId, {}}, {"", 0, {}}, {"&Help", ID_HELP, {}}}}}});
    set.menus.push_back(
        MenuTemplate{kOtherMenuId, {{"&Other", 0, {{"&Run", kMenuCommandId, {}}}}, {"&More", 0, {{"&X", 1, {}}}}}});
    // Twelve pixels, one for each cell of the 4-by-3 bitmap, all with the same value.
    set.bitmaps.push_back(BitmapResource{kTestBitmapId, 4, 3, std::vector<std::uint32_t>(12, 0x00FF00FFu)});
    set.strings.push_back(StringResource{500, "Zenfil string"});
    set.icons.push_back(IconResource{600, {IconImage{2, 2, {0x000000, 0xFF0000}, {"01", "1."}}}});
    return set;
}

}  // namespace

void InstallTestResources() {
    // The set is built only on the first call, but every call installs it again.
    static const ResourceSet resources = MakeTestResources();
    InstallResources(resources);
}

const MessageMap& CTestDlg::GetMessageMap() const {
    // clang-format off
    static const MessageMap map{CDialog::GetMessageMap(), {
        OnClicked(kPushId, &CTestDlg::OnPush),
        OnCommand(kMenuCommandId, &CTestDlg::OnMenuCommand),
        OnMessage(WM_CTLCOLOR, &CTestDlg::OnCtlColor),
        OnMessage(WM_CONTEXTMENU, &CTestDlg::OnContextMenu),
    }};
    // clang-format on
    return map;
}

void CTestDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The controls are bound before the text exchange. DDV_MaxChars follows DDX_Text directly
    // because it checks the value just exchanged into m_strField, which is already stored when the
    // check fails.
    DDX_Control(pDX, kProgressId, m_progress);
    DDX_Control(pDX, kPushId, m_push);
    DDX_Text(pDX, kFieldId, m_strField);
    DDV_MaxChars(pDX, m_strField, m_nFieldLimit);
}

BOOL CTestDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The brush colours match the SetBkColor values in OnCtlColor, so text backgrounds blend with
    // the fill.
    m_staticBrush.CreateSolidBrush(kStaticBrush);
    m_editBrush.CreateSolidBrush(kEditBrush);
    m_dialogBrush.CreateSolidBrush(kDialogBrush);
    return TRUE;
}

void CTestDlg::OnOK() {
    // The call is counted before the base call, so an OK whose data exchange fails still counts.
    ++m_okCalls;
    CDialog::OnOK();
}

void CTestDlg::OnPush() {
    ++m_pushClicks;
    // An empty m_onPush is skipped, so a click only counts.
    if (m_onPush) m_onPush();
}

void CTestDlg::OnMenuCommand() {
    ++m_menuCommands;
}

void CTestDlg::OnContextMenu(CWnd* pWnd, CPoint point) {
    // A click on the dialog itself records 0. A click on a control records that control's id.
    m_contextMenuControl = pWnd == this ? 0 : pWnd->GetDlgCtrlID();
    m_contextMenuPoint = point;
}

HBRUSH CTestDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The base result is discarded, and the brushes below are always returned.
    CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // The request is logged before any painting, so each kind and each control is recorded, with 0
    // standing for the dialog.
    m_colourRequests.push_back({nCtlColor, pWnd == this ? 0 : pWnd->GetDlgCtrlID()});
    if (m_paintOwnerDrawn) PaintOwnerDrawnButton();
    switch (nCtlColor) {
    case CTLCOLOR_STATIC:
        pDC->SetTextColor(kStaticText);
        pDC->SetBkColor(kStaticBrush);
        return m_staticBrush;
    case CTLCOLOR_EDIT:
        pDC->SetTextColor(kEditText);
        pDC->SetBkColor(kEditBrush);
        return m_editBrush;
    case CTLCOLOR_DLG:
        return m_dialogBrush;
    default:
        // CTLCOLOR_BTN and any other kind get the static brush without a change of text or
        // background colour.
        return m_staticBrush;
    }
}

void CTestDlg::PaintOwnerDrawnButton() {
    CWnd* button = GetDescendantWindow(kOwnerDrawnId, FALSE);
    CRect rect;
    button->GetWindowRect(&rect);
    // The window rectangle is converted to the button's own coordinates, so drawing starts at its
    // top-left. For example, a button at screen (300,200)-(375,221) becomes roughly (0,0)-(75,21).
    button->ScreenToClient(&rect);
    CDC* dc = button->GetDC();
    // The fill comes first, then the caption, and the edge goes last so it lies on top. The DC
    // must be released after use.
    dc->FillSolidRect(rect, kButtonFace);
    dc->SetTextColor(kButtonText);
    dc->DrawText(button->GetWindowText(), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->DrawEdge(&rect, EDGE_RAISED, BF_RECT);
    button->ReleaseDC(dc);
}
