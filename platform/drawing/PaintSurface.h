#pragma once

// A window whose client area shows what was drawn into it with GetDC, and
// nothing else: the window code paints it, the widget only shows the image.

#include <QImage>
#include <QPoint>

class PaintSurface {
public:
    virtual ~PaintSurface() = default;
    virtual QImage& SurfaceImage() = 0;
    // Where the client area starts inside the widget (inside any frame).
    virtual QPoint ClientOrigin() const = 0;
    virtual void SurfaceChanged() = 0;
};
