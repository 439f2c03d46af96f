/*
 * Declares a Qt widget standing in for a Windows static control. It keeps the style bits it was
 * made with, its text and a picture.
 */
#pragma once

// A static control: a line of text (left, centred, right), or a picture.

#include <QImage>
#include <QWidget>

#include "platform/WinTypes.h"

class StaticControl : public QWidget {
public:
    StaticControl(DWORD style, DWORD exStyle, QWidget* parent);

    void SetText(const QString& text);
    QString Text() const { return m_text; }
    DWORD Style() const { return m_style; }
    void SetPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int BorderWidth() const;
    int TextFlags() const;
    QRect WholeLines(const QRect& inside) const;
    QFont FittingFont(const QRect& inside) const;

    // Read back through Style() when deciding whether the control is a picture.
    DWORD m_style;
    DWORD m_exStyle;
    QString m_text;
    QImage m_picture;
};
