#include "platform/application/BusyScope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool IsStopKey(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
           (key->key() == Qt::Key_F4 && modifiers == Qt::AltModifier);
}

// A close request reaches the platform window first and then its widget;
// closing a child widget is no request of the user's.
bool IsWindowClose(const QObject* target) {
    if (qobject_cast<const QWindow*>(target) != nullptr) return true;
    const auto* widget = qobject_cast<const QWidget*>(target);
    return widget != nullptr && widget->isWindow();
}

}  // namespace

// Drops user input on the floor rather than deferring it: a click made
// during the job must not land after it.
class BusyScope::InputSwallower : public QObject {
public:
    explicit InputSwallower(std::function<void()> onStopRequest) : m_onStopRequest(std::move(onStopRequest)) {}

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat() && IsStopKey(event)) RequestStop();
            event->ignore();
            return true;
        case QEvent::Close:
            if (IsWindowClose(target)) RequestStop();
            event->ignore();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod:
            event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    void RequestStop() {
        if (m_onStopRequest) m_onStopRequest();
    }

    std::function<void()> m_onStopRequest;
};

BusyScope::BusyScope(std::function<void()> onStopRequest) {
    if (QCoreApplication::instance() == nullptr) return;
    m_swallower = new InputSwallower(std::move(onStopRequest));
    QCoreApplication::instance()->installEventFilter(m_swallower);
}

BusyScope::~BusyScope() {
    delete m_swallower;  // removes itself from the application's filters
}
