/*
 * Sets up and frames the main dialog. OnInitDialog adds About to the system menu, sets the icons,
 * the brush and the path font, and restores the language. It then names controls for screen
 * readers and accepts single dropped files, and a file from the command line is taken only once
 * the window shows. The other handlers draw the icon while the window is minimised, open the menu
 * as a context menu and apply the red-on-black colour scheme.
 */
#include "ui/ZenfilDlg.h"

#include <algorithm>
#include <iterator>

#include "platform/controls/FileDrops.h"
#include "platform/windows/DeferredCall.h"
#include "res/ResourceIds.h"
#include "ui/ColourScheme.h"
#include "ui/PaintButtons.h"

namespace {

// The choice and end buttons are painted; the zero ends the list.
constexpr int kPaintedButtons[] = {IDC_CHOICE, IDC_END, 0};
// Checked by DDV_MaxChars, which rejects a key longer than 20 characters when UpdateData(TRUE)
// reads the field.
constexpr int kKeyCharacterLimit = 20;

}  // namespace

CZenfilDlg::CZenfilDlg(CWnd* pParent)
    : CDialog(IDD_MAIN, pParent), m_strKey(""), m_hIcon(AfxGetApp()->LoadIcon(IDI_APP)) {}

const MessageMap& CZenfilDlg::GetMessageMap() const {
    // clang-format off
    static const MessageMap map{CDialog::GetMessageMap(), {
        OnMessage(WM_SYSCOMMAND, &CZenfilDlg::OnSysCommand),
        OnMessage(WM_PAINT, &CZenfilDlg::OnPaint),
        OnMessage(WM_QUERYDRAGICON, &CZenfilDlg::OnQueryDragIcon),
        OnClicked(IDC_CHOICE, &CZenfilDlg::OnChoice),
        OnClicked(IDC_ENCRYPT, &CZenfilDlg::OnEncrypt),
        OnClicked(IDC_DECRYPT, &CZenfilDlg::OnDecrypt),
        OnClicked(IDC_START, &CZenfilDlg::OnStart),
        OnClicked(IDC_END, &CZenfilDlg::OnEnd),
        OnClicked(IDC_OPEN, &CZenfilDlg::OnOpen),
        OnMessage(WM_CTLCOLOR, &CZenfilDlg::OnCtlColor),
        OnCommand(ID_HELP_INFO, &CZenfilDlg::OnShowHelp),
        OnCommand(ID_HELP_ABOUT, &CZenfilDlg::OnShowAbout),
        OnCommand(ID_LANG_GERMAN, &CZenfilDlg::OnLangGerman),
        OnMessage(WM_CONTEXTMENU, &CZenfilDlg::OnContextMenu),
        OnCommand(ID_LANG_SLOVAK, &CZenfilDlg::OnLangSlovak),
        OnCommand(ID_LANG_ENGLISH, &CZenfilDlg::OnLangEnglish),
    }};
    // clang-format on
    return map;
}

// The controls are bound on every exchange, while the key text moves in either direction with
// UpdateData.
void CZenfilDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PATH, m_editPath);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_STATUS, m_staticStatus);
    DDX_Control(pDX, IDC_HINT, m_staticHint);
    DDX_Control(pDX, IDC_START, m_btnStart);
    DDX_Control(pDX, IDC_DECRYPT, m_btnDecrypt);
    DDX_Control(pDX, IDC_ENCRYPT, m_btnEncrypt);
    DDX_Text(pDX, IDC_KEY, m_strKey);
    DDV_MaxChars(pDX, m_strKey, kKeyCharacterLimit);
}

BOOL CZenfilDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    AppendAboutToSystemMenu();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    m_brushBack.CreateSolidBrush(CLR_BACKGROUND);
    CreatePathFont();
    // NameControlsForScreenReaders comes after this and reads g_textCurrent as it then stands.
    RestoreLanguage();
    NameControlsForScreenReaders();
    AcceptSingleFileDrops(
        *this, [this](const std::string& path) { TakeFile(path); },
        [this](const std::string& address) { RefuseFileWithoutPath(address); });
    // The path is copied into the lambda, and the file is taken only after the window is visible,
    // just as a dropped file would be.
    if (m_fileAtStart) RunWhenShown(*this, [this, path = *m_fileAtStart] { TakeFile(path); });
    return TRUE;
}

void CZenfilDlg::AppendAboutToSystemMenu() {
    CMenu* systemMenu = GetSystemMenu(FALSE);
    if (systemMenu == nullptr) return;
    CString about;
    about.LoadString(IDS_SYS_ABOUT);
    // A missing string leaves the system menu untouched: no separator without an item.
    if (about.IsEmpty()) return;
    systemMenu->AppendMenu(MF_SEPARATOR);
    systemMenu->AppendMenu(MF_STRING, IDM_SYS_ABOUT, about);
}

void CZenfilDlg::CreatePathFont() {
    LOGFONT description{};
    // A negative height asks for a character height of 10 logical units.
    description.lfHeight = -10;
    description.lfWeight = FW_BOLD;
    const char face[] = "Tahoma";
    // The copy includes the terminating zero: six letters plus one.
    std::copy(std::begin(face), std::end(face), description.lfFaceName);
    m_fontPath.CreateFontIndirect(&description);
    if (CWnd* path = GetDlgItem(IDC_PATH)) path->SetFont(&m_fontPath, TRUE);
}

void CZenfilDlg::OnPaint() {
    // When the window is not minimised, the base dialog paints; the code below draws only the
    // minimised icon.
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // This centres the icon. With a client width of 100 and a 32-pixel icon, x = (100-32+1)/2 =
    // 34.
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CZenfilDlg::OnQueryDragIcon() {
    return m_hIcon;
}

void CZenfilDlg::OnContextMenu(CWnd* /*pWnd*/, CPoint pos) {
    CMenu* menu = GetMenu();
    if (menu == nullptr) return;
    // (-1, -1) is what a context menu opened from the keyboard reports.
    if (pos.x == -1 && pos.y == -1) {
        // From the keyboard there is no cursor: hang the menu from the
        // middle of the dialog.
        CRect window;
        GetWindowRect(&window);
        pos = CPoint{window.left + window.Width() / 2, window.top + window.Height() / 2};
    }
    menu->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, pos.x, pos.y, this);
}

HBRUSH CZenfilDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // RedOnBlack gives writable edits such as the key field red text.
    ApplySchemeColours(*this, pDC, pWnd, nCtlColor, EditColourRule::RedOnBlack);
    // The buttons are repainted on every colour request, because their own drawing would otherwise
    // cover the scheme.
    PaintButtons(*this, kPaintedButtons);
    return m_brushBack;
}
