/*
 * Passes a character limit to a window's widget only when that widget is a single-line edit
 * control.
 */
#include "platform/controls/FieldLimit.h"

#include "platform/controls/EditControls.h"
#include "platform/windows/CWnd.h"

void LimitFieldCharacters(CWnd& field, int characters) {
    if (auto* line = dynamic_cast<LineEditControl*>(field.Widget())) line->SetLimit(characters);
}
