#pragma once

#include "platform/Afx.h"

// Draws each owner-drawn button of the list (ended by 0): near-black face,
// light yellow caption centred on one line, raised edge. The button's state
// is never consulted, so a pressed or disabled button looks the same.
void PaintButtons(CWnd& dialog, const int* buttonIds);
