/*
 * Grabs a dialog's pixels, maps a control into client coordinates and counts the pixels of a
 * rectangle that pass a test. The exact and the tolerant colour counts both go through
 * CountMatching.
 */
#include "Pixels.h"

#include <cstdlib>

#include "platform/Afx.h"
#include "platform/testing/TestSupport.h"

QImage GrabPainted(CWnd& dialog) {
    GrabPixels(dialog);  // the first paint fills the painted buttons
    // RGB32 pixels are opaque, so they compare equal to qRgb values, whose alpha is full.
    return GrabPixels(dialog).convertToFormat(QImage::Format_RGB32);
}

QRect ControlRect(CWnd& dialog, int id) {
    CRect rect;
    dialog.GetDlgItem(id)->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

int CountMatching(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& matches) {
    int count = 0;
    // Bounds are inclusive, since QRect's bottom and right are the last row and column: a 10 by 4
    // area visits 40 pixels.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (matches(image.pixel(x, y))) ++count;
        }
    }
    return count;
}

int CountColour(const QImage& image, const QRect& area, QRgb colour) {
    return CountMatching(image, area, [colour](QRgb pixel) { return pixel == colour; });
}

int CountNearColour(const QImage& image, const QRect& area, QRgb colour) {
    constexpr int kTolerance = 60;
    // The channel differences are summed: a pixel off by 20 in each of red, green and blue sums to
    // 60 and still counts.
    return CountMatching(image, area, [colour](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour)) +
                   std::abs(qBlue(pixel) - qBlue(colour)) <=
               kTolerance;
    });
}
