#pragma once

// Where the shared-mime-info database lives: the data folders that hold a
// "mime" folder, the most important first. One implementation per system.

#include <filesystem>
#include <string>
#include <vector>

// UTF-8. Linux: the user's data folder,
// then the system's, as the desktop's own MIME lookups take them. Windows:
// the running program's own folder, where the build puts the data.
std::vector<std::string> MimeDataFolders();

// A path held in UTF-8 as the system's file functions want it (UTF-16 on
// Windows), so that a folder in any script opens.
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
