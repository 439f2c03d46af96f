#pragma once

#include "cli/TextOutput.h"

// Whether the progress line can be drawn on the stream: a terminal that
// takes a carriage return and "erase to the end of the line" (ESC [ K) to
// redraw one line in place. A console that must be asked to take such
// sequences is asked here, once, and put back as it was when the program
// ends. Elsewhere (a pipe, a file, an old console) no line is drawn: the
// outcome lines alone are written.
bool RedrawsLineInPlace(TextStream stream);
