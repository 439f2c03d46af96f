#pragma once

// A drawing context: colours for text and its background, and the few
// drawing operations the window code uses. Without a surface behind it (a
// colour request) it only holds colours.

#include <memory>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class QPaintDevice;
class QPainter;
class QImage;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColour; }
    COLORREF GetBkColor() const { return m_bkColour; }

    // Also leaves the colour as the background colour.
    void FillSolidRect(const CRect& rect, COLORREF colour);
    // Opaque: the cells behind the text take the background colour. "&"
    // underlines the next character, "&&" draws one "&". Returns the height.
    int DrawText(const CString& text, CRect* rect, UINT format);
    BOOL DrawEdge(CRect* rect, UINT edge, UINT flags);
    BOOL DrawIcon(int x, int y, HICON icon);

#if defined(_WIN32)
    HDC GetSafeHdc() {
        return m_hDC;
    }

    // For the layer: draw onto the system's context from now on, or onto
    // nothing; the context keeps the colours set before.
    void Begin(HDC dc);
    void End();
#else
    HDC GetSafeHdc() {
        return reinterpret_cast<HDC>(this);
    }
    static CDC* FromHandle(HDC dc) {
        return reinterpret_cast<CDC*>(dc);
    }

    // For the layer: draw onto a device (a surface image, or a widget in its
    // paint event) from now on, or onto nothing.
    void Begin(QPaintDevice* device);
    void End();
    QPainter* Painter() const {
        return m_painter.get();
    }
#endif

private:
    COLORREF m_textColour;
    COLORREF m_bkColour;
#if defined(_WIN32)
    HDC m_hDC = nullptr;
#else
    std::unique_ptr<QPainter> m_painter;
#endif
};
