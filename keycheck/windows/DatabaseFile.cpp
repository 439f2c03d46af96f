#include "keycheck/DatabaseFile.h"

#include <windows.h>

#include "cipher/windows/WideText.h"
#include "cipher/windows/WinHandle.h"

// Only a file on a disk is read: a pipe or a device under the database's
// names would hold the check.
std::optional<std::string> ReadDatabaseFile(const std::string& path) {
    const WinHandle file(::CreateFileW(FullWidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen() || ::GetFileType(file.Get()) != FILE_TYPE_DISK) return std::nullopt;
    std::string text;
    char chunk[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) return std::nullopt;
        if (got == 0) return text;
        text.append(chunk, got);
    }
}
