#pragma once

// Dropping a file on a dialog. Only one regular file is taken: a file of
// this machine, or one of a share or device the file manager has mounted
// (an smb://, sftp://, mtp://... address whose file has a path through the
// FUSE bridge of GVfs). A drag of several files, a folder, a missing file or
// anything that is not an address is refused before it is dropped, so the
// cursor shows that it cannot land. A dialog that is disabled or waits for a
// modal run refuses every drop.

#include <functional>
#include <string>

class CWnd;

// From now on until the window goes, a file dropped anywhere on the window
// (its controls included) reaches onDrop with its path, and an address
// without a path reaches onUnreachable, shown as a person reads it (no
// password), so the dialog can say why it cannot open it. The dropping
// program is told that the file was copied, never moved, so it keeps it.
void AcceptSingleFileDrops(CWnd& window, std::function<void(const std::string& path)> onDrop,
                           std::function<void(const std::string& address)> onUnreachable);
