#pragma once

// Work that must wait until a window is shown and the events already queued
// have run: a message box over a dialog that has just opened, the focus put
// where the dialog's own start-up would otherwise move it.

#include <functional>

class CWnd;

// Runs action once from the event loop; dropped if the window goes first.
void RunWhenShown(CWnd& window, std::function<void()> action);

// Moves the keyboard focus into the window (a control of a dialog).
void FocusWindow(CWnd& window);
