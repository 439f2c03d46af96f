/*
 * Runs a CDialog as a system dialog built from its template, either modal or modeless, turning the
 * dialog manager's messages into Message values. The CDialog pointer arrives with WM_INITDIALOG,
 * where it is stored in DWLP_USER, attached and registered. The dialog then adopts its child
 * controls and sets up owner-drawn buttons, restricted fields, pictures and the menu bar, then
 * calls OnInitDialog. Each message goes to the message map first and then to DefaultProcessing.
 * WM_DESTROY releases everything tied to the window, and State::modal decides how the dialog is
 * ended.
 */
#include "platform/windows/CDialog.h"

#include <windowsx.h>

#include <vector>

#include "platform/application/CWinApp.h"
#include "platform/drawing/CDC.h"
#include "platform/drawing/CPaintDC.h"
#include "platform/menus/CMenu.h"
#include "platform/win32/Win32Layer.h"

// controls holds wrappers for every descendant adopted at initialisation. pictures holds bitmaps
// given to picture controls, deleted on release. modal is true only while DoModal's
// DialogBoxIndirectParamW runs.
struct CDialog::State {
    std::vector<std::unique_ptr<CWnd>> controls;
    std::vector<HBITMAP> pictures;
    bool modal = false;
};

namespace {

CDialog* DialogOf(HWND window) {
    return reinterpret_cast<CDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
}

LRESULT DeliverPlain(CDialog& dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    Message plain;
    plain.message = message;
    plain.wParam = wParam;
    plain.lParam = lParam;
    return dialog.Deliver(plain);
}

// The system's colour requests, one message per kind, become one request
// with the kind; the answer's colours are set straight into the context.
INT_PTR DeliverColourRequest(CDialog& dialog, UINT message, WPARAM context, LPARAM control) {
    CDC dc;
    // Begin writes the CDC's default colours into the context before any handler changes them.
    dc.Begin(reinterpret_cast<HDC>(context));
    Message request;
    request.message = WM_CTLCOLOR;
    // The kind counts up from WM_CTLCOLORMSGBOX: that message gives 0 and WM_CTLCOLOREDIT gives 1,
    // the value OnCtlColor compares with CTLCOLOR_EDIT.
    request.wParam = message - WM_CTLCOLORMSGBOX;
    request.dc = &dc;
    request.window = WindowOfHandle(reinterpret_cast<HWND>(control));
    const LRESULT brush = dialog.Deliver(request);
    // End lets go of the context, which stays the system's.
    dc.End();
    // A dialog procedure answers a colour message with the brush handle itself.
    return brush;
}

// What the dialog procedure hands to the window code, and whether the
// system's dialog manager should still act on the message.
INT_PTR DeliverSystemMessage(CDialog& dialog, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Only clicks, menu choices and accelerators are commands: a
        // field's notes of its changes are not.
        if (lParam != 0 && HIWORD(wParam) != BN_CLICKED) return FALSE;
        DeliverPlain(dialog, WM_COMMAND, LOWORD(wParam));
        return TRUE;
    case WM_SYSCOMMAND:
    case WM_PAINT:
        // Reset before delivering. A handler that wants the system's own handling sets it, as
        // OnSysCommand does, and FALSE then lets the dialog manager go on.
        PassOnToSystem() = false;
        DeliverPlain(dialog, message, wParam, lParam);
        return PassOnToSystem() ? FALSE : TRUE;
    case WM_CONTEXTMENU: {
        Message request;
        request.message = WM_CONTEXTMENU;
        // wParam is the window that was clicked, and the point is in screen coordinates.
        request.window = WindowOfHandle(reinterpret_cast<HWND>(wParam));
        request.point = CPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        dialog.Deliver(request);
        return TRUE;
    }
    case WM_HELP:
        // F1 arrives as WM_HELP and is turned into the ID_HELP command.
        DeliverPlain(dialog, WM_COMMAND, ID_HELP);
        return TRUE;
    case WM_QUERYDRAGICON:
        // The icon handle the handler returns is passed back as the procedure's answer.
        return DeliverPlain(dialog, message);
    case WM_DRAWITEM:
        // These are the owner-drawn buttons that TakeWindowOver gave a paint surface.
        ShowPaintSurface(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DROPFILES:
        TakeDroppedFiles(window, reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case kRunDeferredCalls:
        RunDeferredCallsOf(window);
        return TRUE;
    default:
        break;
    }
    // The seven colour messages lie from WM_CTLCOLORMSGBOX through WM_CTLCOLORSTATIC.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        return DeliverColourRequest(dialog, message, wParam, lParam);
    }
    return FALSE;
}

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // lParam is the CDialog that DoModal or CreateModeless passed as the creation parameter.
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        dialog->Attach(window);
        RegisterWindow(window, dialog);
        // The answer decides focus: TRUE lets the system give focus to the default control.
        return DeliverPlain(*dialog, kLayerInitDialog);
    }
    CDialog* dialog = DialogOf(window);
    // Before WM_INITDIALOG stores the dialog there is no object, so such messages are left to the
    // dialog manager.
    if (dialog == nullptr) return FALSE;
    if (message == WM_DESTROY) {
        // The window still exists here, so ReleaseWindow can still reach it through GetSafeHwnd;
        // FALSE lets default handling go on.
        DeliverPlain(*dialog, kLayerDestroyed);
        return FALSE;
    }
    return DeliverSystemMessage(*dialog, window, message, wParam, lParam);
}

BOOL CALLBACK AdoptControl(HWND control, LPARAM controls) {
    // EnumChildWindows visits every descendant, not only direct children, and each one gets a
    // registered wrapper; TRUE keeps the enumeration going.
    auto* adopted = reinterpret_cast<std::vector<std::unique_ptr<CWnd>>*>(controls);
    auto object = std::make_unique<CWnd>();
    object->Attach(control);
    RegisterWindow(control, object.get());
    adopted->push_back(std::move(object));
    return TRUE;
}

// The window keeps its client area when a menu bar comes or goes.
void KeepClientSize(HWND window, bool hadMenu) {
    const bool hasMenu = ::GetMenu(window) != nullptr;
    if (hadMenu == hasMenu) return;
    RECT client{};
    ::GetClientRect(window, &client);
    // The frame is computed from a client rect at origin 0, so its left and top go negative and
    // right minus left gives the full width. Adding a bar grows the frame by the bar's height, and
    // the client keeps its size.
    RECT frame = client;
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)), hasMenu,
                         static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)));
    ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* pParent)
    : m_templateId(templateId), m_pParent(pParent), m_state(std::make_unique<State>()) {}

CDialog::~CDialog() {
    // A modal dialog is not destroyed here; only EndDialog ends it.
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

CWnd* CDialog::FindOwner() const {
    if (m_pParent != nullptr) return m_pParent;
    CWinApp* app = AfxGetApp();
    // A dialog never owns itself, and a main window that is not attached cannot own it.
    if (app == nullptr || app->m_pMainWnd == this || app->m_pMainWnd == nullptr) return nullptr;
    return app->m_pMainWnd->IsAttached() ? app->m_pMainWnd : nullptr;
}

INT_PTR CDialog::DoModal() {
    const DialogTemplate* t = FindDialogTemplate(static_cast<int>(m_templateId));
    if (t == nullptr) return -1;
    // The template words must outlive the call, which reads them to create the window.
    const std::basic_string<WORD> words = DialogTemplateWords(*t);
    CWnd* owner = FindOwner();
    // Set before the blocking call so EndDialog sees a modal dialog for its whole life; the call
    // returns only after the dialog has ended.
    m_state->modal = true;
    const INT_PTR result = ::DialogBoxIndirectParamW(
        ::GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
        owner != nullptr ? owner->GetSafeHwnd() : nullptr, DialogProcedure, reinterpret_cast<LPARAM>(this));
    m_state->modal = false;
    // The result is the value EndDialog was given, or -1 when there is no template.
    return result;
}

BOOL CDialog::CreateModeless() {
    const DialogTemplate* t = FindDialogTemplate(static_cast<int>(m_templateId));
    if (t == nullptr) return FALSE;
    const std::basic_string<WORD> words = DialogTemplateWords(*t);
    CWnd* owner = FindOwner();
    const HWND window = ::CreateDialogIndirectParamW(
        ::GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
        owner != nullptr ? owner->GetSafeHwnd() : nullptr, DialogProcedure, reinterpret_cast<LPARAM>(this));
    // Creation returns at once, and the dialog lives until DestroyWindow or EndDialog.
    if (window == nullptr) return FALSE;
    ::ShowWindow(window, SW_SHOW);
    return TRUE;
}

void CDialog::DestroyWindow() {
    const HWND window = GetSafeHwnd();
    if (window != nullptr && !m_state->modal) ::DestroyWindow(window);
}

void CDialog::EndDialog(int result) {
    const HWND window = GetSafeHwnd();
    if (window == nullptr) return;
    // A modeless dialog keeps no result; its window is destroyed instead.
    if (m_state->modal) {
        ::EndDialog(window, result);
    } else {
        ::DestroyWindow(window);
    }
}

CMenu* CDialog::GetSystemMenu(BOOL bRevert) {
    return CWnd::GetSystemMenu(bRevert);
}

CMenu* CDialog::GetMenu() const {
    return CWnd::GetMenu();
}

BOOL CDialog::SetMenu(CMenu* menu) {
    const HWND window = GetSafeHwnd();
    if (window == nullptr) return FALSE;
    const bool hadMenu = ::GetMenu(window) != nullptr;
    const BOOL set = CWnd::SetMenu(menu);
    // Resizes using the menu state from before the change; DrawMenuBar then repaints the bar.
    KeepClientSize(window, hadMenu);
    ::DrawMenuBar(window);
    return set;
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    // nCtlColor is the kind from DeliverColourRequest. Edit fields get the window colour, and
    // every other kind gets the face colour.
    const int back = nCtlColor == CTLCOLOR_EDIT ? COLOR_WINDOW : COLOR_3DFACE;
    if (pDC != nullptr) {
        pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        pDC->SetBkColor(::GetSysColor(back));
    }
    // System colour brushes belong to the system and are not deleted.
    return ::GetSysColorBrush(back);
}

void CDialog::OnSysCommand(UINT, LPARAM) {
    // Lets the dialog manager carry out the command itself, such as moving or closing.
    PassOnToSystem() = true;
}

// Beginning and ending painting validates the update region. WM_PAINT is answered TRUE, so without
// this the system would keep sending it.
void CDialog::OnPaint() {
    // The dialog manager has filled the client area with the dialog's brush.
    CPaintDC dc(this);
}

void CDialog::ShowSystemMenu() {
    // SC_KEYMENU with a space as lParam opens the window's system menu.
    SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
}

LRESULT CDialog::DefaultProcessing(const Message& message) {
    switch (message.message) {
    case kLayerInitDialog:
        // If the window cannot be taken over, OnInitDialog is not called and FALSE is answered.
        return TakeWindowOver() ? OnInitDialog() : FALSE;
    case kLayerDestroyed:
        ReleaseWindow();
        return 0;
    case WM_COMMAND: {
        // Commands nobody in the dialog takes go on to the application (F1).
        LRESULT result = 0;
        // result stays 0 when the application does not handle the command either.
        if (CWinApp* app = AfxGetApp()) app->Dispatch(message, result);
        return result;
    }
    default:
        return CWnd::DefaultProcessing(message);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // If the exchange fails, the dialog stays open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::TakeWindowOver() {
    const HWND window = GetSafeHwnd();
    const DialogTemplate* t = FindDialogTemplate(static_cast<int>(m_templateId));
    // Fails only without a window or a template. Otherwise every descendant is wrapped first, so
    // the steps below and later lookups by handle find objects.
    if (window == nullptr || t == nullptr) return false;
    ::EnumChildWindows(window, AdoptControl, reinterpret_cast<LPARAM>(&m_state->controls));
    for (const ControlTemplate& control : t->controls) {
        const HWND item = ::GetDlgItem(window, control.id);
        if (item == nullptr) continue;
        // Owner-drawn buttons get a paint surface, and single-line fields that are not read-only
        // refuse characters outside the code page. Bitmap statics get the picture named by
        // imageId.
        if (control.controlClass == ControlClass::Button && (control.style & BS_TYPEMASK) == BS_OWNERDRAW) {
            KeepPaintSurface(item);
        } else if (control.controlClass == ControlClass::Edit && !(control.style & (ES_MULTILINE | ES_READONLY))) {
            RefuseCharactersOutsideCodePage(item);
        } else if (control.controlClass == ControlClass::Static && (control.style & SS_TYPEMASK) == SS_BITMAP) {
            if (const BitmapResource* picture = FindBitmapResource(control.imageId)) {
                const HBITMAP bitmap = BitmapFromResource(*picture);
                // Kept so that ReleaseWindow deletes it when the window goes.
                m_state->pictures.push_back(bitmap);
                ::SendMessageW(item, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
            }
        }
    }
    if (t->menuId != 0) {
        CMenu menu;
        if (menu.LoadMenu(static_cast<UINT>(t->menuId))) {
            // SetMenu also resizes the window so the client area keeps its size.
            SetMenu(&menu);
            menu.Detach();  // the window destroys its menu bar with itself
        }
    }
    // A missing control, picture or menu does not make initialisation fail.
    return true;
}

void CDialog::ReleaseWindow() {
    const HWND window = GetSafeHwnd();
    if (window == nullptr) return;
    // Runs on WM_DESTROY. Everything tied to the handle is dropped before the handle itself is
    // forgotten and detached.
    DropPaintSurfacesOf(window);
    DropDeferredCallsOf(window);
    ForgetFileDropsOf(window);
    for (const auto& control : m_state->controls) {
        if (const HWND item = control->GetSafeHwnd()) ForgetWindow(item);
    }
    // Each control's handle is forgotten before clear frees its wrapper.
    m_state->controls.clear();
    for (const HBITMAP picture : m_state->pictures) ::DeleteObject(picture);
    m_state->pictures.clear();
    ForgetWindow(window);
    // From here on GetSafeHwnd returns null, so the object's calls do nothing.
    Attach(nullptr);
}
