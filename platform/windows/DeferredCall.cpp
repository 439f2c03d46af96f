/*
 * Queues an action on the window's event loop or gives the window keyboard focus; both do nothing
 * when the window has no widget.
 */
#include "platform/windows/DeferredCall.h"

#include <QTimer>
#include <QWidget>

#include "platform/windows/CWnd.h"

void RunWhenShown(CWnd& window, std::function<void()> action) {
    if (QWidget* widget = window.Widget()) QTimer::singleShot(0, widget, std::move(action));
}

void FocusWindow(CWnd& window) {
    if (QWidget* widget = window.Widget()) widget->setFocus(Qt::OtherFocusReason);
}
