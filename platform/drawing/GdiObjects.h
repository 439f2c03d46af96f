#pragma once

// The objects behind the window code's handles. Inside the layer only.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <vector>

struct BrushObject {
    QColor colour;
};

struct IconObject {
    std::vector<QImage> images;  // each size the resource has
    QIcon Icon() const;          // needs the application, hence built late
    QImage ImageOfSize(int size) const;
};

struct FontObject {
    QFont font;
};

// HDC is the drawing context itself, behind an opaque pointer type.
struct DeviceContextObject;
