#pragma once

#include <string>

#include "FolderSeparators.h"  // cipher/posix or cipher/windows

// The folder part of a file name, up to and including its last separator;
// empty for a bare name, which lies in the current directory.
inline std::string FolderPartOf(const std::string& name) {
    const std::size_t slash = name.find_last_of(kFolderSeparators);
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The name without its folder part: the file's own name.
inline std::string NamePartOf(const std::string& name) {
    return name.substr(FolderPartOf(name).size());
}

// The folder a file name lies in, as a name the system can open: "." for a
// bare name.
inline std::string FolderOf(const std::string& name) {
    const std::string folder = FolderPartOf(name);
    return folder.empty() ? std::string(".") : folder;
}
