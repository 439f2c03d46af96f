#pragma once

// A file name may hold characters that a label cannot show as they are: a
// newline would break the path display into lines, an escape or a
// right-to-left override would draw nothing or reorder what follows. They
// are drawn as visible stand-ins instead, so the name keeps its one line and
// the user sees that something is there. (Bytes that are not UTF-8 are
// already U+FFFD once the text is a QString.)

#include <QString>

// C0 controls as their control pictures (U+240A for a newline, U+241B for
// an escape), DEL as U+2421; C1 controls and the invisible marks that
// reorder or break lines as U+FFFD. Everything else stays.
QString WithVisibleControls(const QString& text);
