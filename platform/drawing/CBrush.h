#pragma once

// A solid brush owned by the object that created it.

#include <memory>

#include "platform/core/WinTypes.h"

struct BrushObject;

class CBrush {
public:
    CBrush();
    ~CBrush();
    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;

    BOOL CreateSolidBrush(COLORREF colour);
    BOOL DeleteObject();
    HBRUSH GetSafeHandle() const;
    operator HBRUSH() const { return GetSafeHandle(); }

private:
    std::unique_ptr<BrushObject> m_brush;
};
