/*
 * Maps Windows font faces and point sizes onto DejaVu faces at a fixed 96 dpi. TagWidget stores a
 * widget's window object and id as Qt dynamic properties, and WindowOfWidget and IdOfWidget read
 * them back.
 */
#include "platform/core/QtBridge.h"

#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {
constexpr char kWindowProperty[] = "zenfil.window";
constexpr char kIdProperty[] = "zenfil.id";
}  // namespace

QString MapFaceName(const std::string& windowsFace) {
    const QString face = QString::fromStdString(windowsFace).toLower();
    // "Serif" alone picks the serif face; a name with both words, such as "MS Sans Serif", falls
    // through to DejaVu Sans.
    if (face.contains("serif") && !face.contains("sans")) return "DejaVu Serif";
    if (face.contains("courier") || face.contains("mono") || face.contains("fixedsys")) return "DejaVu Sans Mono";
    return "DejaVu Sans";  // System, MS Sans Serif, Tahoma, MS Shell Dlg, ...
}

int PointsToPixels(int points) {
    // 8 points is 8 × 96 / 72 = 10.67, which rounds to 11 pixels.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont DefaultGuiFont() {
    QFont font("DejaVu Sans");
    font.setPixelSize(PointsToPixels(8));
    return font;
}

void TagWidget(QWidget* widget, CWnd* window, int id) {
    widget->setProperty(kWindowProperty, QVariant::fromValue(static_cast<void*>(window)));
    widget->setProperty(kIdProperty, id);
}

CWnd* WindowOfWidget(const QWidget* widget) {
    if (widget == nullptr) return nullptr;
    return static_cast<CWnd*>(widget->property(kWindowProperty).value<void*>());
}

int IdOfWidget(const QWidget* widget) {
    const QVariant id = widget != nullptr ? widget->property(kIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : 0;
}
