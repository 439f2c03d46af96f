/*
 * Wraps one BrushObject holding a QColor. The handle points to it and is null before
 * CreateSolidBrush and again after DeleteObject.
 */
#include "platform/drawing/CBrush.h"

#include "platform/core/QtBridge.h"
#include "platform/drawing/GdiObjects.h"

CBrush::CBrush() = default;
CBrush::~CBrush() = default;

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    if (m_brush) return FALSE;  // a brush is made once; delete it first
    m_brush = std::make_unique<BrushObject>(BrushObject{ToQColor(colour)});
    return TRUE;
}

BOOL CBrush::DeleteObject() {
    const bool had = m_brush != nullptr;
    m_brush.reset();
    // FALSE means there was no brush to delete.
    return had ? TRUE : FALSE;
}

HBRUSH CBrush::GetSafeHandle() const {
    return m_brush.get();
}
