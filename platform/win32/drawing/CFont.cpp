/*
 * Wraps one font made from a LOGFONT for CFont, owning the handle through FontObject. A CFont
 * creates its font at most once until DeleteObject is called.
 */
#include "platform/drawing/CFont.h"

#include "platform/win32/drawing/FontObject.h"

CFont::CFont() = default;
CFont::~CFont() = default;

BOOL CFont::CreateFontIndirect(const LOGFONT* description) {
    if (m_font || description == nullptr) return FALSE;
    LOGFONTW scaled = *description;
    // Sizes in pixels are for 96 dots per inch, as the dialogs were laid out.
    const HDC screen = ::GetDC(nullptr);
    // For example, an lfHeight of -12 on a 120 dots-per-inch screen becomes MulDiv(-12, 120, 96) =
    // -15.
    scaled.lfHeight = ::MulDiv(scaled.lfHeight, ::GetDeviceCaps(screen, LOGPIXELSY), 96);
    ::ReleaseDC(nullptr, screen);
    m_font = std::make_unique<FontObject>();
    m_font->font = ::CreateFontIndirectW(&scaled);
    return m_font->font != nullptr ? TRUE : FALSE;
}

BOOL CFont::DeleteObject() {
    const bool had = m_font != nullptr;
    m_font.reset();
    return had ? TRUE : FALSE;
}
