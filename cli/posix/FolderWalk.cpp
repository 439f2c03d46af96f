/*
 * Moves the working folder to each file's folder, starting again from the folder the program
 * started in, and remembers where it is, so files of one folder need no further change.
 */
#include "cli/FolderWalk.h"

#include <fcntl.h>
#include <unistd.h>

#include "cipher/FileDescriptor.h"
#include "cipher/FolderPart.h"

struct FolderWalk::Start {
    FileDescriptor folder{::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)};
};

PathParts SplitPath(const std::string& path) {
    return {FolderPartOf(path), NamePartOf(path)};
}

FolderWalk::FolderWalk() : m_start(std::make_unique<Start>()) {}

FolderWalk::~FolderWalk() = default;

bool FolderWalk::Enter(const std::string& path, const std::string& folder) {
    if (m_current == folder) return true;
    // Forgotten first, so a failed change leaves the folder unknown.
    m_current.reset();
    const bool fromStart = m_start->folder.IsOpen() && ::fchdir(m_start->folder.Get()) == 0;
    // Without the start folder a relative name has nothing to mean.
    if (!fromStart && !path.starts_with('/')) return false;
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) return false;
    m_current = folder;
    return true;
}
