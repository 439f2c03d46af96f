#include "cli/LineRedraw.h"

// Every terminal a POSIX system gives a program takes the sequences.
bool RedrawsLineInPlace(TextStream stream) {
    return IsTerminal(stream);
}
