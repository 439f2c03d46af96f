#include "platform/accessibility/AccessibilityBus.h"

#include <QByteArray>
#include <QtGlobal>

void StayOnAccessibilityBus() {
    // Qt 6.4 asks the bus once, when the bus appears, whether a screen
    // reader is on, and never hears of a change: with a reader started
    // later, a program that asked too early stays out of its sight. Always
    // on, the program joins the bus as soon as there is one, as GTK programs
    // do; without a bus it does nothing.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", QByteArray("1"));
}
