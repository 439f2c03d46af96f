#pragma once

// A static control: a line of text (left, centred, right), or a picture.

#include <QImage>
#include <QWidget>

#include "platform/core/WinTypes.h"

class StaticControl : public QWidget {
public:
    StaticControl(DWORD style, DWORD exStyle, QWidget* parent);

    void SetText(const QString& text);
    QString Text() const { return m_text; }
    DWORD Style() const { return m_style; }
    void SetPicture(const QImage& picture);
    // A one-line text too wide for the control needs the condensed face;
    // a dialog may give it to a line that fits, so that its lines look alike.
    bool NeedsCondensedFace() const;
    void SetCondensedFace(bool condensed);
    QFont ShownFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int BorderWidth() const;
    int TextFlags() const;
    QRect Inside() const;
    bool IsOneLine(const QRect& inside) const;
    QRect WholeLines(const QRect& inside) const;

    DWORD m_style;
    DWORD m_exStyle;
    QString m_text;
    QImage m_picture;
    bool m_condensed = false;
};
