/*
 * Subclasses an edit control so that typed characters and pastes outside Windows-1250 are refused
 * with a beep. The previous window procedure is kept in a window property under a fixed name, and
 * every other message is passed on to it. WM_NCDESTROY puts that procedure back and removes the
 * property.
 */
#include <string>

#include "codepage/Windows1250.h"
#include "platform/win32/Win32Layer.h"

namespace {

constexpr const wchar_t* kFieldProcedure = L"Zenfil.FieldProcedure";

bool Representable(std::wstring_view text) {
    for (const wchar_t unit : text) {
        // Each UTF-16 unit is checked on its own.
        if (!IsWindows1250Representable(static_cast<char32_t>(unit))) return false;
    }
    return true;
}

std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    if (!::OpenClipboard(owner)) return text;
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = chars;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

// A character or a paste the code page cannot hold is refused whole, with
// the system's beep, never shortened or replaced by '?'.
LRESULT CALLBACK FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(::GetPropW(field, kFieldProcedure));
    // Control characters below 0x20, such as backspace, Enter and Tab, always pass, so the editing
    // keys keep working.
    if (message == WM_CHAR && wParam >= 0x20 && !Representable(std::wstring(1, static_cast<wchar_t>(wParam)))) {
        ::MessageBeep(MB_OK);
        return 0;
    }
    if (message == WM_PASTE) {
        std::wstring pasted = ClipboardText(field);
        const bool refused = !Representable(pasted);
        ::SecureZeroMemory(pasted.data(), pasted.size() * sizeof(wchar_t));
        if (refused) {
            ::MessageBeep(MB_OK);
            return 0;
        }
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ::RemovePropW(field, kFieldProcedure);
    }
    return ::CallWindowProcW(previous, field, message, wParam, lParam);
}

}  // namespace

void RefuseCharactersOutsideCodePage(HWND field) {
    const LONG_PTR previous = ::GetWindowLongPtrW(field, GWLP_WNDPROC);
    ::SetPropW(field, kFieldProcedure, reinterpret_cast<HANDLE>(previous));
    ::SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FieldProcedure));
}
