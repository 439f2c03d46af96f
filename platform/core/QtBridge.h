#pragma once

// Conversions between the window code's types and Qt's, and the tags that
// tie a Qt widget to its window object. Inside the layer only.

#include <string.h>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CWnd;
class QWidget;

inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF ToColorref(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}
inline QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
inline CRect ToCRect(const QRect& r) {
    return CRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
inline QString ToQString(const char* text) {
    return QString::fromUtf8(text != nullptr ? text : "");
}
// The bytes in between are wiped: the text may be a typed key.
inline CString ToCString(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    CString converted(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    ::explicit_bzero(utf8.data(), static_cast<std::size_t>(utf8.size()));
    return converted;
}

// The Windows face names the templates and fonts use, on the faces every
// machine of ours has.
QString MapFaceName(const std::string& windowsFace);

// Points to pixels at 96 dots per inch, as the templates were laid out; the
// screen's own resolution would move controls from one machine to the next.
int PointsToPixels(int points);

// The font drawing contexts start with, and the application's font.
QFont DefaultGuiFont();

// Every widget that stands for a window carries its window object and id.
void TagWidget(QWidget* widget, CWnd* window, int id);
CWnd* WindowOfWidget(const QWidget* widget);
int IdOfWidget(const QWidget* widget);
