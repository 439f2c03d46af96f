/*
 * Wraps one Win32 window handle for CWnd and forwards window calls to the system. Calls go through
 * GetSafeHwnd, so once the window is destroyed most of them do nothing and return null, 0, FALSE
 * or an empty value. Handles are turned back into objects with WindowOfHandle, which can give null
 * for a handle without one. Messages reach an object through Deliver: the message map first, then
 * DefaultProcessing.
 */
#include "platform/windows/CWnd.h"

#include "platform/application/CWinApp.h"
#include "platform/controls/DataExchange.h"
#include "platform/drawing/CDC.h"
#include "platform/drawing/CFont.h"
#include "platform/menus/CMenu.h"
#include "platform/win32/Win32Layer.h"
#include "platform/win32/drawing/FontObject.h"

struct CWnd::Link {
    // Null until Attach. It is not cleared when the window is destroyed, which is why GetSafeHwnd
    // also checks IsWindow.
    HWND window = nullptr;
};

CWnd::CWnd() : m_link(std::make_unique<Link>()) {}
CWnd::~CWnd() = default;

HWND CWnd::GetSafeHwnd() const {
    // A window that is gone makes every operation on its object do nothing.
    return m_link->window != nullptr && ::IsWindow(m_link->window) ? m_link->window : nullptr;
}

void CWnd::Attach(HWND window) {
    // Only records the handle; registering it for lookups is done apart, as the dialog procedure
    // does with RegisterWindow.
    m_link->window = window;
}

void CWnd::AttachToWindowOf(const CWnd& other) {
    // Both objects then hold the same handle; if the other's window is gone, this one is detached.
    Attach(other.GetSafeHwnd());
}

namespace {

struct IdSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchId(HWND child, LPARAM search) {
    auto* wanted = reinterpret_cast<IdSearch*>(search);
    // Windows without an object are skipped, and FALSE stops the enumeration at the first match.
    if (::GetDlgCtrlID(child) != wanted->id || WindowOfHandle(child) == nullptr) return TRUE;
    wanted->found = child;
    return FALSE;
}

}  // namespace

CWnd* CWnd::GetDlgItem(int id) const {
    const HWND window = GetSafeHwnd();
    // ::GetDlgItem searches direct children only, while GetDescendantWindow looks at every level.
    return window != nullptr ? WindowOfHandle(::GetDlgItem(window, id)) : nullptr;
}

CWnd* CWnd::GetDescendantWindow(int id, BOOL) const {
    const HWND window = GetSafeHwnd();
    if (window == nullptr) return nullptr;
    IdSearch search{id, nullptr};
    ::EnumChildWindows(window, MatchId, reinterpret_cast<LPARAM>(&search));
    // Gives the first match in enumeration order, or whatever WindowOfHandle gives for null when
    // nothing matched.
    return WindowOfHandle(search.found);
}

int CWnd::GetDlgCtrlID() const {
    const HWND window = GetSafeHwnd();
    return window != nullptr ? ::GetDlgCtrlID(window) : 0;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    const HWND window = GetSafeHwnd();
    // ::EnableWindow returns nonzero when the window was disabled before the call, so TRUE means
    // it was disabled, not that the call worked.
    return window != nullptr && ::EnableWindow(window, bEnable) ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
    const HWND window = GetSafeHwnd();
    return window != nullptr && ::IsWindowEnabled(window) ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const {
    const HWND window = GetSafeHwnd();
    return window != nullptr && ::IsWindowVisible(window) ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const {
    const HWND window = GetSafeHwnd();
    return window != nullptr && ::IsIconic(window) ? TRUE : FALSE;
}

void CWnd::SetWindowText(const char* text) {
    const HWND window = GetSafeHwnd();
    // A null text clears the window's text.
    if (window == nullptr) return;
    ::SetWindowTextW(window, Wide(text != nullptr ? text : "").c_str());
}

CString CWnd::GetWindowText() const {
    CString text;
    GetWindowText(text);
    return text;
}

void CWnd::GetWindowText(CString& text) const {
    const HWND window = GetSafeHwnd();
    if (window == nullptr) {
        text = CString();
        return;
    }
    // One extra character for the terminating NUL.
    std::wstring wide(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = ::GetWindowTextW(window, wide.data(), static_cast<int>(wide.size()));
    // The length copied can be less than the length reported, so only the copied characters are
    // kept.
    text = CString(Utf8(std::wstring_view(wide.data(), static_cast<std::size_t>(length))));
    // The text may be a typed key.
    ::SecureZeroMemory(wide.data(), wide.size() * sizeof(wchar_t));
}

void CWnd::SetFont(CFont* font, BOOL bRedraw) {
    const HWND window = GetSafeHwnd();
    // A CFont without a created font is ignored. The control uses the font without owning it, so
    // the CFont has to outlive the window's use of it.
    if (window == nullptr || font == nullptr || font->Handle() == nullptr) return;
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()->font), bRedraw);
}

HICON CWnd::SetIcon(HICON icon, BOOL bBigIcon) {
    const HWND window = GetSafeHwnd();
    if (window == nullptr) return nullptr;
    // Returns the icon that was set before, or null.
    return reinterpret_cast<HICON>(
        ::SendMessageW(window, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

// The system's own accessibility already names a control by its text;
// names of their own are not given on this system yet.
void CWnd::SetAccessibleName(const char*) {}
void CWnd::SetAccessibleLabel(const CWnd&) {}

void CWnd::GetWindowRect(CRect* rect) const {
    // Without a window the rect becomes all zeros; rect must not be null.
    RECT bounds{};
    if (const HWND window = GetSafeHwnd()) ::GetWindowRect(window, &bounds);
    *rect = CRect{bounds.left, bounds.top, bounds.right, bounds.bottom};
}

void CWnd::GetClientRect(CRect* rect) const {
    RECT bounds{};
    if (const HWND window = GetSafeHwnd()) ::GetClientRect(window, &bounds);
    *rect = CRect{bounds.left, bounds.top, bounds.right, bounds.bottom};
}

void CWnd::ScreenToClient(CRect* rect) const {
    const HWND window = GetSafeHwnd();
    if (window == nullptr) return;
    // Both corners are mapped from screen to client coordinates in one call; without a window the
    // rect is left as it was.
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    ::MapWindowPoints(nullptr, window, corners, 2);
    *rect = CRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

CDC* CWnd::GetDC() {
    const HWND window = GetSafeHwnd();
    // Pairs with ReleaseDC, which ends the surface drawing for this window.
    return window != nullptr ? BeginSurfaceDrawing(window) : nullptr;
}

int CWnd::ReleaseDC(CDC* dc) {
    const HWND window = GetSafeHwnd();
    if (window == nullptr || dc == nullptr) return 0;
    // Which CDC is passed makes no difference as long as it is not null; drawing for this window
    // is ended.
    EndSurfaceDrawing(window);
    return 1;
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    const HWND window = GetSafeHwnd();
    if (window == nullptr) return nullptr;
    const HMENU menu = ::GetSystemMenu(window, bRevert);
    // The wrapper from FromHandle does not own the system menu.
    return menu != nullptr ? CMenu::FromHandle(menu) : nullptr;
}

CMenu* CWnd::GetMenu() const {
    const HWND window = GetSafeHwnd();
    if (window == nullptr) return nullptr;
    const HMENU menu = ::GetMenu(window);
    return menu != nullptr ? CMenu::FromHandle(menu) : nullptr;
}

BOOL CWnd::SetMenu(CMenu* menu) {
    const HWND window = GetSafeHwnd();
    if (window == nullptr) return FALSE;
    // A null menu removes the bar. The window takes the handle, so an owning CMenu is detached
    // afterwards, as TakeWindowOver does.
    return ::SetMenu(window, menu != nullptr ? menu->m_hMenu : nullptr);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    // A null caption uses the application's name.
    const std::wstring shownCaption = Wide(caption != nullptr ? caption : AfxGetAppName());
    // If the window is gone, the box has no owner.
    return ::MessageBoxW(GetSafeHwnd(), Wide(text != nullptr ? text : "").c_str(), shownCaption.c_str(), type);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = GetSafeHwnd();
    return window != nullptr ? ::SendMessageW(window, message, wParam, lParam) : 0;
}

void CWnd::SendCommand(int id) {
    // Looks like a click on button id with lParam 0, so the dialog procedure delivers it as
    // WM_COMMAND with that id.
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange exchange(this, bSaveAndValidate);
    DoDataExchange(&exchange);
    // FALSE when any step of the exchange failed.
    return exchange.HasFailed() ? FALSE : TRUE;
}

// The base has nothing to exchange.
void CWnd::DoDataExchange(CDataExchange*) {}

LRESULT CWnd::Deliver(const Message& message) {
    LRESULT result = 0;
    // The message map is tried first; only when Dispatch reports the message unhandled does
    // DefaultProcessing answer.
    if (Dispatch(message, result)) return result;
    return DefaultProcessing(message);
}

LRESULT CWnd::DefaultProcessing(const Message&) {
    // Any message nobody handled is answered with 0.
    return 0;
}
