/*
 * Links each window handle to its layer object through a window property, so WindowOfHandle gives
 * nullptr for handles never registered or already forgotten; it also converts text between UTF-8
 * and UTF-16.
 */
#include "platform/win32/Win32Layer.h"

#include "WideText.h"  // cipher/windows

namespace {

constexpr const wchar_t* kWindowProperty = L"Zenfil.Window";

}  // namespace

void RegisterWindow(HWND window, CWnd* object) {
    SetPropW(window, kWindowProperty, object);
}

void ForgetWindow(HWND window) {
    RemovePropW(window, kWindowProperty);
}

CWnd* WindowOfHandle(HWND window) {
    if (window == nullptr) return nullptr;
    return static_cast<CWnd*>(GetPropW(window, kWindowProperty));
}

// Each thread has its own flag, starting false, and callers set it through the returned reference.
bool& PassOnToSystem() {
    thread_local bool passOn = false;
    return passOn;
}

std::wstring Wide(std::string_view utf8) {
    return WideFromUtf8(utf8);
}

std::string Utf8(std::wstring_view text) {
    return Utf8FromWide(text);
}
