#include "platform/drawing/CPaintDC.h"

#include <QWidget>

#include "platform/windows/CWnd.h"

CPaintDC::CPaintDC(CWnd* window) {
    QWidget* client = window != nullptr ? window->ClientWidget() : nullptr;
    // Qt lets a widget be painted only while it handles its paint event.
    if (client != nullptr && client->property("zenfil.painting").toBool()) Begin(client);
}

CPaintDC::~CPaintDC() {
    End();
}
