#pragma once

// Keeps the program on the desktop's accessibility bus whenever that bus is
// there, so that a screen reader started after the program finds it too.
// Must run before the application object is made.
void StayOnAccessibilityBus();
