#pragma once

// A file the user has chosen, however it was chosen (the chooser, the
// command line, a drop). The jobs name their files relative to the current
// directory, so choosing a file moves the process into the file's folder.

#include <string>

#include "platform/core/CString.h"

struct ChosenFile {
    CString pathName;  // the full path
    CString fileName;  // the bare name, without its folder
};

// True when path names a regular file (a link to one counts); false for a
// missing file, a folder, a device or a pipe.
bool NamesRegularFile(const std::string& path);

// Makes path (absolute, or relative to the current directory) the chosen
// file: the current directory becomes its folder, with links in the folder
// resolved; the file's own name is kept as given, so a link keeps its name.
ChosenFile EnterFolderOf(const std::string& path);
