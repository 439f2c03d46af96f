#include "keycheck/MimeDataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

// The folders are taken as the desktop's own lookups take them, so that the
// check sees the types the file manager shows: a variable that is unset or
// empty means its default.

namespace {

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsSet(home)) return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

std::string UserDataFolder() {
    const char* folder = std::getenv("XDG_DATA_HOME");
    return IsSet(folder) ? std::string(folder) : HomeFolder() + "/.local/share";
}

std::vector<std::string> SystemDataFolders() {
    const char* listed = std::getenv("XDG_DATA_DIRS");
    const std::string_view list = IsSet(listed) ? listed : "/usr/local/share:/usr/share";
    std::vector<std::string> folders;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t colon = list.find(':', start);
        if (colon == std::string_view::npos) colon = list.size();
        if (colon > start) folders.emplace_back(list.substr(start, colon - start));
        start = colon + 1;
    }
    return folders;
}

}  // namespace

std::vector<std::string> MimeDataFolders() {
    std::vector<std::string> folders = {UserDataFolder()};
    for (std::string& folder : SystemDataFolders()) folders.push_back(std::move(folder));
    return folders;
}
