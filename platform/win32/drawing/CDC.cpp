/*
 * Keeps a text colour and a background colour and applies them to whatever Win32 device context is
 * lent with Begin, until End. Colours set while no context is lent are only stored, and Begin
 * applies them later. While no context is lent, each drawing call draws nothing. The CDC never
 * releases the context; whoever passed it to Begin still owns it.
 */
#include "platform/drawing/CDC.h"

#include "platform/win32/Win32Layer.h"

CDC::CDC() : m_textColour(::GetSysColor(COLOR_WINDOWTEXT)), m_bkColour(::GetSysColor(COLOR_3DFACE)) {}
CDC::~CDC() = default;

void CDC::Begin(HDC dc) {
    m_hDC = dc;
    if (dc == nullptr) return;
    ::SetTextColor(dc, m_textColour);
    ::SetBkColor(dc, m_bkColour);
}

void CDC::End() {
    m_hDC = nullptr;
}

COLORREF CDC::SetTextColor(COLORREF colour) {
    const COLORREF previous = m_textColour;
    m_textColour = colour;
    if (m_hDC != nullptr) ::SetTextColor(m_hDC, colour);
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF colour) {
    const COLORREF previous = m_bkColour;
    m_bkColour = colour;
    if (m_hDC != nullptr) ::SetBkColor(m_hDC, colour);
    return previous;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF colour) {
    SetBkColor(colour);
    if (m_hDC == nullptr) return;
    // ExtTextOut with ETO_OPAQUE and no text fills the area with the current background colour, so
    // the fill colour stays the background colour afterwards.
    const RECT area{rect.left, rect.top, rect.right, rect.bottom};
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

int CDC::DrawText(const CString& text, CRect* rect, UINT format) {
    if (m_hDC == nullptr || rect == nullptr) return 0;
    RECT area{rect->left, rect->top, rect->right, rect->bottom};
    std::wstring wide = Wide(text.str());
    ::SetBkMode(m_hDC, OPAQUE);
    // In opaque mode the text's cells take the background colour. With DT_CALCRECT in format,
    // DrawTextW only measures and changes the rectangle, which is why the rectangle is written
    // back.
    const int height = ::DrawTextW(m_hDC, wide.data(), static_cast<int>(wide.size()), &area, format);
    *rect = CRect{area.left, area.top, area.right, area.bottom};
    return height;
}

BOOL CDC::DrawEdge(CRect* rect, UINT edge, UINT flags) {
    if (m_hDC == nullptr || rect == nullptr) return FALSE;
    RECT area{rect->left, rect->top, rect->right, rect->bottom};
    return ::DrawEdge(m_hDC, &area, edge, flags);
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    if (m_hDC == nullptr || icon == nullptr) return FALSE;
    return ::DrawIconEx(m_hDC, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}
