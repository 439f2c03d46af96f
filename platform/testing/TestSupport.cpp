#include "platform/testing/TestSupport.h"

#include <QCoreApplication>
#include <QWidget>

#include "platform/menus/MenuObject.h"
#include "platform/windows/CWnd.h"

QImage GrabPixels(CWnd& window) {
    QWidget* client = window.ClientWidget();
    if (client == nullptr) return QImage();
    QCoreApplication::processEvents();
    // The first render lets the colour requests draw the owner-drawn
    // buttons; the second shows them, as the screen would a moment later.
    client->grab();
    QCoreApplication::processEvents();
    return client->grab().toImage();
}

int LiveMenuCount() {
    return static_cast<int>(LiveMenus().size());
}
