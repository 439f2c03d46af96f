#pragma once

// Dropping a file on a dialog. Only one local regular file is taken; a drag
// of several files, a folder, a remote address or anything else is refused
// before it is dropped, so the cursor shows that it cannot land. A dialog
// that is disabled or waits for a modal run refuses every drop.

#include <functional>
#include <string>

class CWnd;

// From now on until the window goes, a file dropped anywhere on the window
// (its controls included) reaches onDrop with its path. The dropping program
// is told that the file was copied, never moved, so it keeps its file.
void AcceptSingleFileDrops(CWnd& window, std::function<void(const std::string& path)> onDrop);
