#pragma once

// What tests need beyond the window code's view: the pixels of a window and
// the number of live menus. Tests may use Qt.

#include <QImage>

class CWnd;

// The client area's pixels as they are painted now.
QImage GrabPixels(CWnd& window);
// Top-level menus alive (loaded or created and not destroyed).
int LiveMenuCount();
