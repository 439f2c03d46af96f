#pragma once

#include <windows.h>

#include "cli/LineRead.h"

// Reads the first line of a file or a pipe, as UTF-8 bytes as on every other
// system, watching stopEvent alongside, so that a stop ends a wait for a
// key that is never written. A line longer than any key is cut after a few
// KiB; it is refused as too long all the same.
LineRead ReadFirstLine(HANDLE input, HANDLE stopEvent);

// Reads one line typed on the console (its input in line mode), as UTF-8.
// Ctrl+Z at its start ends the input, as Ctrl-D does on a terminal.
LineRead ReadConsoleLine(HANDLE console, HANDLE stopEvent);
