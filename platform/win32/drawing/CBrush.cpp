/*
 * Wraps one solid Win32 brush for CBrush. The handle sits in a BrushObject, so the brush is
 * deleted when the CBrush is destroyed or when DeleteObject is called.
 */
#include "platform/drawing/CBrush.h"

#include <windows.h>

struct BrushObject {
    HBRUSH brush = nullptr;
    ~BrushObject() {
        if (brush != nullptr) ::DeleteObject(brush);
    }
};

CBrush::CBrush() = default;
CBrush::~CBrush() = default;

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    if (m_brush) return FALSE;  // a brush is made once; delete it first
    m_brush = std::make_unique<BrushObject>();
    m_brush->brush = ::CreateSolidBrush(colour);
    // A failed create still leaves m_brush set, so another CreateSolidBrush also needs
    // DeleteObject first.
    return m_brush->brush != nullptr ? TRUE : FALSE;
}

BOOL CBrush::DeleteObject() {
    const bool had = m_brush != nullptr;
    m_brush.reset();
    return had ? TRUE : FALSE;
}

HBRUSH CBrush::GetSafeHandle() const {
    return m_brush ? m_brush->brush : nullptr;
}
