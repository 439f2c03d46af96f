// The names screen readers give to controls whose own text does not name
// them.

#include <QWidget>

#include "platform/accessibility/AccessibleControls.h"
#include "platform/core/QtBridge.h"
#include "platform/windows/CWnd.h"

void CWnd::SetAccessibleName(const char* name) {
    if (QWidget* widget = Widget()) widget->setAccessibleName(ToQString(name).simplified());
}

void CWnd::SetAccessibleLabel(const CWnd& label) {
    QWidget* field = Widget();
    if (field != nullptr && label.Widget() != nullptr) LinkAccessibleLabel(field, label.Widget());
}
