/*
 * Opens painting of a window with BeginPaint in the constructor and closes it in the destructor,
 * lending the context to the CDC base in between.
 */
#include "platform/drawing/CPaintDC.h"

#include "platform/win32/Win32Layer.h"
#include "platform/windows/CWnd.h"

CPaintDC::CPaintDC(CWnd* window) {
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    // Without a window no context is begun, and the destructor then does nothing.
    if (handle == nullptr) return;
    PAINTSTRUCT paint{};
    Begin(::BeginPaint(handle, &paint));
}

CPaintDC::~CPaintDC() {
    const HDC dc = GetSafeHdc();
    if (dc == nullptr) return;
    // EndPaint needs only the context and its window.
    PAINTSTRUCT paint{};
    paint.hdc = dc;
    End();
    ::EndPaint(::WindowFromDC(dc), &paint);
}
