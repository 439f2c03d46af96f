#pragma once

// While a long job runs on the user-interface thread: the windows keep
// repainting, but take no input.

// While alive, user input to every window of the program (mouse, keys,
// wheel, close requests) is swallowed. Nothing is greyed.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Lets pending repaints and window-manager requests run. Cheap enough to
// call at every progress change; input stays swallowed under a BusyScope.
void PumpPendingPaints();
