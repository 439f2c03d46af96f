#pragma once

// A font made from a description; Windows face names map onto the DejaVu
// faces (Tahoma and MS Sans Serif to DejaVu Sans, MS Serif to DejaVu Serif).

#include <memory>

#include "platform/core/WinTypes.h"

struct FontObject;

class CFont {
public:
    CFont();
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // A negative height is the character height in pixels, a positive one
    // the cell height; 0 leaves the size to the layer.
    BOOL CreateFontIndirect(const LOGFONT* description);
    BOOL DeleteObject();
    const FontObject* Handle() const { return m_font.get(); }

private:
    std::unique_ptr<FontObject> m_font;
};
