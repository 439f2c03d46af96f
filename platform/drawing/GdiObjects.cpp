/*
 * Builds Qt icons and exact-size images from an icon's images, and reports icons as 32 pixels
 * square.
 */
#include "platform/drawing/GdiObjects.h"

#include <QPixmap>

#include "platform/core/WinTypes.h"

QIcon IconObject::Icon() const {
    QIcon icon;
    for (const QImage& image : images) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QImage IconObject::ImageOfSize(int size) const {
    for (const QImage& image : images) {
        if (image.width() == size) return image;
    }
    // Without an exact width match the first image is scaled to a square; an icon with no images
    // gives a null image.
    return images.empty() ? QImage() : images.front().scaled(size, size);
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}
