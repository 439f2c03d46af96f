#pragma once

#include <sys/stat.h>

#include <string>

// Whether the job may put its output under this name, decided before any
// byte is written: not when an existing file there may not be written (the
// user protected it, or it is another user's in a sticky folder), nor when the name is the source itself under another
// name (a link), which the output would otherwise replace. A symbolic link
// at the name is fine: the output replaces the link, not what it points to.
// On false errno says why, or is 0 where the system had nothing to say.
bool MayReplaceOutput(const std::string& outputName, const struct stat& source);
