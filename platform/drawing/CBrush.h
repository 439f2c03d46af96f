#pragma once

// A solid brush owned by the object that created it.

#include <memory>

#include "platform/core/WinTypes.h"

class CBrush {
public:
    CBrush();
    ~CBrush();
    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;

    BOOL CreateSolidBrush(COLORREF colour);
    BOOL DeleteObject();
    HBRUSH GetSafeHandle() const { return m_brush.get(); }
    operator HBRUSH() const { return m_brush.get(); }

private:
    std::unique_ptr<BrushObject> m_brush;
};
