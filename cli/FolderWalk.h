#pragma once

#include <memory>
#include <optional>
#include <string>

struct PathParts {
    std::string folder;  // up to its last folder separator; empty for a bare name
    std::string name;    // empty for a name ending in a separator
};

// Splits a name as the system reads it: '/' separates folders on POSIX
// systems, '\' and '/' both on Windows.
PathParts SplitPath(const std::string& path);

// The job finds its output's folder, and when deciphering its source, in the
// current folder, so each file's job runs in that file's folder. The start
// folder is held, so that relative names keep meaning what they meant at
// the start: open on POSIX systems, as its full path on Windows.
//
// The folder entered last is kept for the next file of the same folder:
// outputs held without a name are named relative to it, so it must stay the
// folder they were made in even where its name meanwhile leads elsewhere.
class FolderWalk {
public:
    FolderWalk();
    ~FolderWalk();

    // False when the folder of path cannot be entered.
    bool Enter(const std::string& path, const std::string& folder);

    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    struct Start;

private:
    std::unique_ptr<Start> m_start;
    std::optional<std::string> m_current;
};
