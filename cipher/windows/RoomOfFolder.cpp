#include "cipher/OutputRoom.h"

#include <windows.h>

#include <string_view>

#include "cipher/windows/WideText.h"

namespace {

// FAT keeps a file's size in 32 bits; exFAT and NTFS hold any file a disk
// could.
std::optional<std::uint64_t> LargestFileOn(std::wstring_view fileSystem) {
    if (fileSystem == L"FAT32" || fileSystem == L"FAT" || fileSystem == L"FAT12" || fileSystem == L"FAT16") {
        return (std::uint64_t{1} << 32) - 1;
    }
    return std::nullopt;
}

std::wstring VolumeOf(const std::wstring& folder) {
    std::wstring volume(folder.size() + 2, L'\0');
    if (!::GetVolumePathNameW(folder.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) return {};
    volume.resize(wcslen(volume.c_str()));
    return volume;
}

}  // namespace

// Every volume Windows mounts keeps names in UTF-16.
FolderRoom RoomOfFolder(const std::string& folder) {
    FolderRoom room;
    room.nameUnit = NameUnit::Utf16;
    const std::wstring path = FullWidePath(folder);
    if (path.empty()) return room;
    ULARGE_INTEGER freeToUser{};
    // A share may not say (or say nothing true); then nothing is refused.
    if (::GetDiskFreeSpaceExW(path.c_str(), &freeToUser, nullptr, nullptr)) room.freeBytes = freeToUser.QuadPart;
    const std::wstring volume = VolumeOf(path);
    wchar_t fileSystem[MAX_PATH + 1] = {};
    DWORD longestName = 0;
    if (!volume.empty() &&
        ::GetVolumeInformationW(volume.c_str(), nullptr, 0, nullptr, &longestName, nullptr, fileSystem, MAX_PATH + 1)) {
        if (longestName > 0) room.longestName = longestName;
        room.largestFile = LargestFileOn(fileSystem);
    }
    return room;
}

// Windows says what it means: a full disk is ERROR_DISK_FULL.
int WriteErrorAsMeant(int error, const std::string&) {
    return error;
}
