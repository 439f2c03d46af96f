/*
 * Checks that a path names a regular file, and turns a path into a chosen file by moving the
 * process into that file's folder, with links in the folder resolved.
 */
#include "platform/filechooser/ChosenFile.h"

#include <filesystem>

namespace fs = std::filesystem;

bool NamesRegularFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

ChosenFile EnterFolderOf(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    fs::path folder = fs::canonical(absolute.parent_path(), error);
    // A folder that cannot be resolved is entered as written.
    if (error) folder = absolute.parent_path();
    const fs::path full = folder / absolute.filename();
    fs::current_path(folder, error);
    return {CString(full.string()), CString(absolute.filename().string())};
}
