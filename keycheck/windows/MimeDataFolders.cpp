#include "keycheck/MimeDataFolders.h"

#include <windows.h>

namespace {

// The running program's full path, however long: the buffer grows until
// the name fits.
std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::vector<std::string> MimeDataFolders() {
    const std::wstring program = ProgramPath();
    if (program.empty()) return {};
    const std::u8string folder = std::filesystem::path(program).parent_path().u8string();
    return {std::string(folder.begin(), folder.end())};
}
