#pragma once

// Names and other words from outside (file names, command-line words) as
// zenfil-cli prints them. A name is bytes: it may hold a newline, an escape
// sequence that moves the cursor or retitles the terminal, or bytes that
// are not UTF-8. Printed raw, such a name breaks the line or the terminal;
// so it is quoted the way the shell reads it back, and the way `ls` shows
// it: 'a'$'\n''b' is the name "a", newline, "b". A name without such bytes
// is printed as it is.

#include <string>
#include <string_view>

std::string ShownName(std::string_view bytes);
