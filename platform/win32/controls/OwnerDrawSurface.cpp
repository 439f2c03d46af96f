/*
 * Gives each owner-drawn button a 32-bit off-screen bitmap that the window code draws into between
 * BeginSurfaceDrawing and EndSurfaceDrawing. EndSurfaceDrawing compares the drawn pixels with the
 * last shown copy and invalidates the button only when they differ. The button's WM_DRAWITEM then
 * copies the bitmap to the screen. Surfaces live in a static map keyed by button handle;
 * KeepPaintSurface creates them and DropPaintSurfacesOf removes them dialog by dialog.
 */
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/drawing/CDC.h"
#include "platform/win32/Win32Layer.h"

namespace {

// The picture the window code drew, and the one the button shows: only a
// changed picture repaints, since the colour requests that redraw it come
// back on every paint of the dialog behind the button.
struct Surface {
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    HGDIOBJ previousFont = nullptr;
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> shown;
    CDC dc;

    // The bitmap is selected out before the DC is deleted, so the DIB is never deleted while it is
    // still selected.
    ~Surface() {
        if (memory != nullptr) {
            ::SelectObject(memory, previousBitmap);
            ::DeleteDC(memory);
        }
        if (bitmap != nullptr) ::DeleteObject(bitmap);
    }
};

std::map<HWND, std::unique_ptr<Surface>>& Surfaces() {
    static std::map<HWND, std::unique_ptr<Surface>> surfaces;
    return surfaces;
}

void FitToClientArea(HWND button, Surface& surface) {
    RECT client{};
    ::GetClientRect(button, &client);
    // If the client size is unchanged, the bitmap and its shown copy are kept.
    if (surface.memory != nullptr && client.right == surface.width && client.bottom == surface.height) return;
    if (surface.memory != nullptr) {
        ::SelectObject(surface.memory, surface.previousBitmap);
        ::DeleteDC(surface.memory);
        ::DeleteObject(surface.bitmap);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = client.right;
    // A negative height makes the DIB top-down, so row 0 of the pixels is the top row of the
    // button.
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    surface.bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    surface.pixels = static_cast<std::uint32_t*>(bits);
    surface.memory = ::CreateCompatibleDC(nullptr);
    surface.previousBitmap = ::SelectObject(surface.memory, surface.bitmap);
    surface.width = client.right;
    surface.height = client.bottom;
    // A new bitmap has shown nothing yet, so the next EndSurfaceDrawing always repaints.
    surface.shown.clear();
}

}  // namespace

void KeepPaintSurface(HWND button) {
    Surfaces()[button] = std::make_unique<Surface>();
}

CDC* BeginSurfaceDrawing(HWND button) {
    const auto found = Surfaces().find(button);
    if (found == Surfaces().end()) return nullptr;
    Surface& surface = *found->second;
    FitToClientArea(button, surface);
    // If the bitmap could not be made, no device context is returned and the caller draws nothing.
    if (surface.pixels == nullptr) return nullptr;
    // The caption in the button's own font, as the dialog gave it.
    const auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(button, WM_GETFONT, 0, 0));
    surface.previousFont = font != nullptr ? ::SelectObject(surface.memory, font) : nullptr;
    surface.dc.Begin(surface.memory);
    return &surface.dc;
}

void EndSurfaceDrawing(HWND button) {
    const auto found = Surfaces().find(button);
    if (found == Surfaces().end()) return;
    Surface& surface = *found->second;
    surface.dc.End();
    if (surface.previousFont != nullptr) ::SelectObject(surface.memory, surface.previousFont);
    ::GdiFlush();
    // A 75 by 23 button, for example, compares 1725 pixels.
    const std::size_t count = static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height);
    const std::vector<std::uint32_t> drawn(surface.pixels, surface.pixels + count);
    if (drawn == surface.shown) return;
    surface.shown = drawn;
    ::InvalidateRect(button, nullptr, FALSE);
}

void ShowPaintSurface(const DRAWITEMSTRUCT& item) {
    const auto found = Surfaces().find(item.hwndItem);
    const RECT& area = item.rcItem;
    // Until the first picture has been shown, the button paints black.
    if (found == Surfaces().end() || found->second->shown.empty()) {
        ::FillRect(item.hDC, &area, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        return;
    }
    const Surface& surface = *found->second;
    ::BitBlt(item.hDC, area.left, area.top, surface.width, surface.height, surface.memory, 0, 0, SRCCOPY);
}

void DropPaintSurfacesOf(HWND dialog) {
    auto& surfaces = Surfaces();
    for (auto it = surfaces.begin(); it != surfaces.end();) {
        // Surfaces of this dialog's buttons are removed, along with any whose window no longer
        // exists.
        it = ::GetParent(it->first) == dialog || !::IsWindow(it->first) ? surfaces.erase(it) : std::next(it);
    }
}
