#pragma once

// Push buttons: the platform's own, and owner-drawn ones that show only
// what the window code drew into them.

#include <QAbstractButton>
#include <QPushButton>

#include "platform/core/WinTypes.h"
#include "platform/drawing/PaintSurface.h"

class PushButtonControl : public QPushButton {
public:
    explicit PushButtonControl(QWidget* parent) : QPushButton(parent) {}

protected:
    // A disabled button passes a context-menu request on to its dialog
    // instead of swallowing it.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// Never paints a face of its own, whatever its state: pressed, focused or
// disabled, it shows the last drawing. A dialog frame (WS_EX_DLGMODALFRAME)
// is the platform's and lies outside the surface.
class OwnerDrawButton : public QAbstractButton, public PaintSurface {
public:
    OwnerDrawButton(DWORD exStyle, QWidget* parent);

    QImage& SurfaceImage() override { return m_surface; }
    QPoint ClientOrigin() const override { return QPoint(m_frame, m_frame); }
    // Only a changed picture repaints: the colour requests that repaint the
    // button come back on every paint of the dialog behind it.
    void SurfaceChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_frame;
    QImage m_surface;
    QImage m_shown;
};
