#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cipher/JobOutcome.h"

// What the file system of the output's folder can take, as far as the
// system tells; each is nullopt where it cannot tell.
struct FolderRoom {
    std::optional<std::uint64_t> freeBytes;    // for an unprivileged user
    std::optional<std::uint64_t> largestFile;  // bytes
    std::optional<std::uint64_t> longestName;  // bytes of one name
};

FolderRoom RoomOfFolder(const std::string& folder);

// The refusal for an output of the given size and name (its last part
// only) in a folder with this room, or nullopt where it fits as far as
// anything is known. An older output that the new one replaces does not
// count as free: it keeps its place until the new one has its name.
std::optional<JobOutcome> RefusalFor(const FolderRoom& room, std::uint64_t size, const std::string& name);
