#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits a command line into its words as the C runtime does for main's
// argv, the program's name first: words end at spaces and tabs outside
// quotes; 2n backslashes before a quote stand for n and the quote opens or
// closes a quoted part, 2n+1 stand for n and a literal quote; "" inside a
// quoted part is a literal quote; other backslashes are themselves. The
// program's name ends at its closing quote or first space, without
// backslash rules.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);
