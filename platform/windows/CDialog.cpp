/*
 * Builds a dialog's Qt window from its template and runs it. Create makes the window, one layer
 * object for each template control, and the template's menu. DoModal then runs OnInitDialog, shows
 * the window and spins a nested event loop until EndDialog stores a result and exits it;
 * CreateModeless shows the window with no loop. State holds the window, loop and result that these
 * calls share, and DestroyWindow, which runs before every Create and on destruction, tears them
 * down.
 */
#include "platform/windows/CDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <optional>
#include <vector>

#include "platform/application/CWinApp.h"
#include "platform/controls/LineFaces.h"
#include "platform/core/QtBridge.h"
#include "platform/drawing/CDC.h"
#include "platform/drawing/GdiObjects.h"
#include "platform/menus/CMenu.h"
#include "platform/menus/MenuObject.h"
#include "platform/windows/DialogBuilder.h"
#include "platform/windows/DialogWindow.h"
#include "platform/windows/Seams.h"

// window is a QPointer, so it reads as null once Qt has deleted the widget. loop is set only while
// DoModal's loop runs, and Create resets ended and result.
struct CDialog::State {
    QPointer<DialogWindow> window;
    const DialogTemplate* dialogTemplate = nullptr;
    std::vector<std::unique_ptr<CWnd>> controls;
    HMENU menu = nullptr;  // the window's menu bar; the window owns it
    std::unique_ptr<CMenu> systemMenu;
    QEventLoop* loop = nullptr;
    bool ended = false;
    int result = -1;
};

CDialog::CDialog(UINT templateId, CWnd* pParent)
    : m_templateId(templateId), m_pParent(pParent), m_state(std::make_unique<State>()) {}

CDialog::~CDialog() {
    DestroyWindow();
}

const MessageMap& CDialog::GetMessageMap() const {
    // clang-format off
    static const MessageMap map{CWnd::GetMessageMap(), {
        OnClicked(IDOK, &CDialog::OnOK),
        OnClicked(IDCANCEL, &CDialog::OnCancel),
        OnMessage(WM_SYSCOMMAND, &CDialog::OnSysCommand),
        OnMessage(WM_PAINT, &CDialog::OnPaint),
        OnMessage(WM_CTLCOLOR, &CDialog::OnCtlColor),
    }};
    // clang-format on
    return map;
}

namespace {

// Owned dialogs get Qt::Dialog and others get Qt::Window. A minimise button needs both
// WS_MINIMIZEBOX and no owner, and a close button needs WS_SYSMENU.
Qt::WindowFlags FlagsOf(const DialogTemplate& t, bool owned) {
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (t.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((t.style & WS_MINIMIZEBOX) && !owned) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

// Centres on the owner's frame, or else on the primary screen's free area. For an 800×600 area at
// the origin the centre is (399, 299), so a 200×100 window moves to (299, 249).
void MoveCentred(QWidget* window, QWidget* over) {
    QRect area;
    if (over != nullptr) {
        area = over->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

// What a dialog does when OnInitDialog returns TRUE: the focus goes to the
// first control in tab order that can take it.
void FocusFirstTabStop(QWidget* client) {
    // Only direct children of the client are tried, in Qt's child order; if none qualifies, the
    // focus stays where it was.
    for (QWidget* child : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() == Qt::StrongFocus && child->isEnabled() && !child->isHidden()) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Both brushes are static, so the returned pointer outlives the call. The colour is reloaded from
// the application palette on each call, and every role except Base shares one brush.
BrushObject& StockBrush(QPalette::ColorRole role) {
    static BrushObject window;
    static BrushObject base;
    BrushObject& brush = role == QPalette::Base ? base : window;
    brush.colour = QApplication::palette().color(role);
    return brush;
}

}  // namespace

// Fails only when the template id is unknown. Each control is wired to SendCommand, so a click
// takes the same path as a menu command.
bool CDialog::Create(QWidget* ownerWidget) {
    DestroyWindow();
    const DialogTemplate* t = FindDialogTemplate(static_cast<int>(m_templateId));
    if (t == nullptr) return false;
    m_state->dialogTemplate = t;
    m_state->ended = false;
    m_state->result = -1;

    auto* window = new DialogWindow(this, ownerWidget, FlagsOf(*t, ownerWidget != nullptr));
    m_state->window = window;
    TagWidget(window, this, 0);
    TagWidget(window->Client(), this, 0);
    window->setWindowTitle(QString::fromStdString(t->caption));

    const QFont font = FontOfTemplate(t->font);
    const DialogUnits units = BaseUnitsOf(font);
    window->setFont(font);
    for (const ControlTemplate& control : t->controls) {
        m_state->controls.push_back(
            CreateControl(control, window->Client(), units, font, [this](int id) { SendCommand(id); }));
    }
    window->SetClientSize(units.ToPixels(0, 0, t->cx, t->cy).size());
    Attach(window, window->Client());

    if (t->menuId != 0) {
        CMenu menu;
        if (menu.LoadMenu(static_cast<UINT>(t->menuId))) {
            SetMenu(&menu);
            menu.Detach();  // the window owns its template's menu
        }
    }
    return true;
}

// The menu bar is destroyed only while its handle is still live. Deleting through the QPointer
// does nothing if Qt already removed the window, and the final Attach leaves the object detached.
void CDialog::DestroyWindow() {
    if (m_state->menu != nullptr && IsLiveMenu(m_state->menu)) DestroyMenuHandle(m_state->menu);
    m_state->menu = nullptr;
    m_state->systemMenu.reset();
    delete m_state->window.data();
    m_state->controls.clear();
    Attach(nullptr);
}

// An explicit parent wins. Otherwise the main window is used, unless it is this dialog, is
// missing, or has no widget.
CWnd* CDialog::FindOwner() const {
    if (m_pParent != nullptr) return m_pParent;
    CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_pMainWnd == this || app->m_pMainWnd == nullptr) return nullptr;
    return app->m_pMainWnd->IsAttached() ? app->m_pMainWnd : nullptr;
}

// Returns -1 when Create fails. An EndDialog called from OnInitDialog sets ended, so the window is
// never shown and its result is returned at once.
INT_PTR CDialog::DoModal() {
    CWnd* owner = FindOwner();
    QWidget* ownerWidget = owner != nullptr && owner->Widget() != nullptr ? owner->Widget()->window() : nullptr;
    if (!Create(ownerWidget)) return -1;
    // Ends before the window goes: see ModalBlock.
    std::optional<ModalBlock> block(std::in_place, ownerWidget);
    DialogWindow* window = m_state->window;
    window->setWindowModality(Qt::ApplicationModal);
    OnInitDialog();
    if (!m_state->ended) {
        GiveLinesOneFace(window->Client());
        MoveCentred(window, ownerWidget);
        window->show();
        window->activateWindow();
        FocusFirstTabStop(window->Client());
        QEventLoop loop;
        m_state->loop = &loop;
        // Bound to the loop, so it fires only once loop.exec is processing events.
        QTimer::singleShot(0, &loop, [this] { NotifyModalRunStarted(*this); });
        // Returns when EndDialog exits it through m_state->loop, which is cleared afterwards so
        // that a later EndDialog finds no loop.
        loop.exec(QEventLoop::DialogExec);
        m_state->loop = nullptr;
    }
    const int result = m_state->result;
    block.reset();
    DestroyWindow();
    return result;
}

// Centres on the screen rather than the owner and sets no modality. Returns TRUE even when
// OnInitDialog ended the dialog, which then stays hidden.
BOOL CDialog::CreateModeless() {
    CWnd* owner = FindOwner();
    if (!Create(owner != nullptr && owner->Widget() != nullptr ? owner->Widget()->window() : nullptr)) return FALSE;
    OnInitDialog();
    if (!m_state->ended && m_state->window) {
        GiveLinesOneFace(m_state->window->Client());
        MoveCentred(m_state->window, nullptr);
        m_state->window->show();
        FocusFirstTabStop(m_state->window->Client());
    }
    return TRUE;
}

// Hides the window rather than destroying it: DoModal destroys a modal window after its loop
// exits, and a modeless one stays until DestroyWindow.
void CDialog::EndDialog(int result) {
    m_state->result = result;
    m_state->ended = true;
    if (m_state->window) m_state->window->hide();
    if (m_state->loop != nullptr) m_state->loop->exit(0);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Null unless the window exists and the template has WS_SYSMENU. The menu is built once and kept,
// so items the program appends persist; bRevert drops it, so the next call builds the default
// again.
CMenu* CDialog::GetSystemMenu(BOOL bRevert) {
    const DialogTemplate* t = m_state->dialogTemplate;
    if (!IsAttached() || t == nullptr || !(t->style & WS_SYSMENU)) return nullptr;
    if (bRevert) {
        m_state->systemMenu.reset();
        return nullptr;
    }
    if (!m_state->systemMenu) {
        // The title bar's own menu belongs to the window manager; this one
        // is ours, opened with Alt+Space, and the program may add to it.
        auto menu = std::make_unique<CMenu>();
        menu->CreatePopupMenu();
        menu->AppendMenu(MF_STRING, SC_RESTORE, "&Restore");
        menu->AppendMenu(MF_STRING, SC_MOVE, "&Move");
        menu->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
        m_state->systemMenu = std::move(menu);
    }
    return m_state->systemMenu.get();
}

void CDialog::ShowSystemMenu() {
    CMenu* menu = GetSystemMenu(FALSE);
    if (menu == nullptr || menu->m_hMenu == nullptr) return;
    QWidget* window = Widget();
    // Opens at the window's top-left corner on screen, and 0 means nothing was chosen. A choice is
    // delivered as WM_SYSCOMMAND.
    const UINT chosen = RunPopupMenu(*menu->m_hMenu, window->mapToGlobal(QPoint(0, 0)), false, window);
    if (chosen == 0) return;
    Message command;
    command.message = WM_SYSCOMMAND;
    command.wParam = chosen;
    Deliver(command);
}

CMenu* CDialog::GetMenu() const {
    return CMenu::FromHandle(m_state->menu);
}

BOOL CDialog::SetMenu(CMenu* menu) {
    if (!m_state->window) return FALSE;
    m_state->menu = menu != nullptr ? menu->m_hMenu : nullptr;
    m_state->window->ShowMenu(m_state->menu);
    return TRUE;
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    // Edits get text and base colours; every other kind gets window text and window colours.
    const QPalette::ColorRole text = nCtlColor == CTLCOLOR_EDIT ? QPalette::Text : QPalette::WindowText;
    const QPalette::ColorRole back = nCtlColor == CTLCOLOR_EDIT ? QPalette::Base : QPalette::Window;
    if (pDC != nullptr) {
        pDC->SetTextColor(ToColorref(QApplication::palette().color(text)));
        pDC->SetBkColor(ToColorref(QApplication::palette().color(back)));
    }
    return &StockBrush(back);
}

void CDialog::OnSysCommand(UINT nID, LPARAM) {
    QWidget* window = Widget();
    if (window == nullptr) return;
    // The low four bits are masked off, so SC_CLOSE plus 2 still closes. Close goes through
    // SendCommand, so whatever handles IDCANCEL decides.
    switch (nID & 0xFFF0) {
    case SC_MINIMIZE:
        window->showMinimized();
        break;
    case SC_RESTORE:
        window->showNormal();
        break;
    case SC_MOVE:
        if (window->windowHandle() != nullptr) window->windowHandle()->startSystemMove();
        break;
    case SC_CLOSE:
        SendCommand(IDCANCEL);
        break;
    default:
        break;
    }
}

void CDialog::OnPaint() {
    // The client area has already been filled with the dialog's brush.
}

LRESULT CDialog::DefaultProcessing(const Message& message) {
    if (message.message == WM_COMMAND) {
        // Commands nobody in the dialog takes go on to the application (F1).
        LRESULT result = 0;
        if (CWinApp* app = AfxGetApp()) app->Dispatch(message, result);
        return result;
    }
    // The colour is requested from the dialog itself as a CTLCOLOR_DLG request, so an override of
    // OnCtlColor can change it. The answer is read as a brush, its colour fills the client area,
    // and returning 1 marks the erase as done.
    if (message.message == WM_ICONERASEBKGND && message.dc != nullptr && message.dc->Painter() != nullptr) {
        CRect client;
        GetClientRect(&client);
        Message request;
        request.message = WM_CTLCOLOR;
        request.wParam = CTLCOLOR_DLG;
        CDC colours;
        request.dc = &colours;
        request.window = this;
        const auto* brush = reinterpret_cast<const BrushObject*>(Deliver(request));
        if (brush != nullptr) message.dc->Painter()->fillRect(ToQRect(client), brush->colour);
        return 1;
    }
    return CWnd::DefaultProcessing(message);
}
