#pragma once

#include <windows.h>

#include <string_view>

// Whether the handle is a console (input or screen), as opposed to a pipe,
// a file or nothing.
bool IsConsole(HANDLE handle);

// Writes UTF-8 text to a console as UTF-16, which it shows in any script
// whatever its code page. False when it could not all be written.
bool WriteToConsole(HANDLE console, std::string_view utf8);
