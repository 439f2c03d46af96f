#pragma once

#include <string_view>

// What ends a folder's part of a name here: both slashes, as every file
// function takes them, and the colon of a drive ("D:notes.txt" is a name in
// that drive's current folder).
inline constexpr std::string_view kFolderSeparators = "/\\:";
