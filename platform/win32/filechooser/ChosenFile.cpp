/*
 * Tells whether a path names a regular file. Also splits a chosen path into its full form and its
 * file name, making the file's folder the current directory.
 */
#include "platform/filechooser/ChosenFile.h"

#include "WideText.h"  // cipher/windows
#include "platform/win32/Win32Layer.h"

bool NamesRegularFile(const std::string& path) {
    if (path.empty()) return false;
    const std::wstring full = FullWidePath(path);
    if (full.empty()) return false;
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    // A missing path gives INVALID_FILE_ATTRIBUTES; directories and devices also count as not
    // regular.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

ChosenFile EnterFolderOf(const std::string& path) {
    const std::string full = ShownFullPath(path);
    const std::size_t separator = full.find_last_of("\\/");
    // With no separator, the whole path serves as both names and no folder is entered.
    if (separator == std::string::npos) return {CString(full), CString(full)};
    // A drive's root keeps its separator: "C:" alone is that drive's
    // current folder, not its root.
    const std::string folder = full.substr(0, separator == 2 ? separator + 1 : separator);
    ::SetCurrentDirectoryW(Wide(folder).c_str());
    // For "C:\dir\a.txt" the folder entered is "C:\dir" and the file name is "a.txt". For
    // "C:\a.txt" the separator is at 2, so the folder is "C:\".
    return {CString(full), CString(full.substr(separator + 1))};
}
