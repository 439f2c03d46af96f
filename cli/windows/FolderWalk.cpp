#include "cli/FolderWalk.h"

#include <windows.h>

#include "cli/windows/Utf16Text.h"

namespace {

// The start folder by its full path; empty when it cannot be had.
std::wstring CurrentFolder() {
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return {};
    std::wstring folder(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
    if (length == 0 || length >= size) return {};
    folder.resize(length);
    return folder;
}

bool IsSeparator(char character) {
    return character == '\\' || character == '/';
}

// "C:\...", "\\server\share\..." and "\..." do not depend on the current
// folder (the last on its drive only).
bool IsAbsolute(const std::string& path) {
    if (!path.empty() && IsSeparator(path[0])) return true;
    return path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]);
}

}  // namespace

struct FolderWalk::Start {
    std::wstring folder = CurrentFolder();
};

// '\' and '/' both separate folders; "C:name" names a file on drive C.
PathParts SplitPath(const std::string& path) {
    std::size_t folderLength = path.find_last_of("\\/");
    if (folderLength != std::string::npos) {
        ++folderLength;
    } else {
        folderLength = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    }
    return {path.substr(0, folderLength), path.substr(folderLength)};
}

FolderWalk::FolderWalk() : m_start(std::make_unique<Start>()) {}

FolderWalk::~FolderWalk() = default;

bool FolderWalk::Enter(const std::string& path, const std::string& folder) {
    if (m_current == folder) return true;
    m_current.reset();
    const bool fromStart = !m_start->folder.empty() && ::SetCurrentDirectoryW(m_start->folder.c_str());
    // Without the start folder a relative name has nothing to mean.
    if (!fromStart && !IsAbsolute(path)) return false;
    if (!folder.empty() && !::SetCurrentDirectoryW(WideOf(folder).c_str())) return false;
    m_current = folder;
    return true;
}
