/*
 * Focuses the window, then selects all text if its widget is a single-line edit.
 */
#include "platform/controls/FieldSelection.h"

#include <QLineEdit>

#include "platform/windows/CWnd.h"
#include "platform/windows/DeferredCall.h"

void SelectWholeField(CWnd& field) {
    FocusWindow(field);
    if (auto* edit = qobject_cast<QLineEdit*>(field.Widget())) edit->selectAll();
}
