/*
 * Keeps the user-interface thread's windows painting but deaf to input while a job runs. The first
 * live BusyScope installs one application-wide event filter that eats input events, nested scopes
 * only add to a count, and the last scope to end deletes the filter. PumpPendingPaints runs the
 * event loop so that repaints happen while input stays filtered.
 */
#include "platform/BusyScope.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Drops user input on the floor rather than deferring it: a click made
// during the job must not land after it.
class InputSwallower : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::Close:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
            case QEvent::InputMethod:
                event->ignore();
                // Returning true stops the event before any widget sees it, so a close request is
                // dropped as well.
                return true;
            default:
                return false;
        }
    }
};

int g_depth = 0;
InputSwallower* g_swallower = nullptr;

}  // namespace

BusyScope::BusyScope() {
    // Only the outermost scope installs the filter. Without an application object the count still
    // rises, so the destructor stays balanced.
    if (g_depth++ == 0 && QCoreApplication::instance() != nullptr) {
        g_swallower = new InputSwallower();
        QCoreApplication::instance()->installEventFilter(g_swallower);
    }
}

BusyScope::~BusyScope() {
    if (--g_depth == 0 && g_swallower != nullptr) {
        delete g_swallower;  // removes itself from the application's filters
        g_swallower = nullptr;
    }
}

void PumpPendingPaints() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
