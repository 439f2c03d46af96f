#pragma once

#include <string_view>

// What ends a folder's part of a name here.
inline constexpr std::string_view kFolderSeparators = "/";
