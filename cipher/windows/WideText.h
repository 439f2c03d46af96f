#pragma once

#include <string>
#include <string_view>

// Names are UTF-8 in the program's strings and UTF-16 for the system: every
// call that takes a name goes through the W functions, so a name in any
// script reaches the disk as it is.

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The name as a full path the file functions take at any length: relative
// names are resolved against the current folder, and the "\\?\" form lifts
// the old limit of 260 characters (a share's "\\server\share\..." becomes
// "\\?\UNC\server\share\..."). Empty where the name cannot be resolved.
std::wstring FullWidePath(std::string_view name);

// The same full path in UTF-8, without the "\\?\" form: for messages.
std::string ShownFullPath(std::string_view name);
