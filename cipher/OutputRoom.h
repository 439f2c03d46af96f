#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cipher/JobOutcome.h"

// How a file system counts the length of a name: most in bytes; those that
// keep names in UTF-16 (FAT, exFAT, NTFS, through the kernel or FUSE) in
// UTF-16 units, so that a name of 200 'é' fits there although it has 400
// bytes.
enum class NameUnit {
    Byte,
    Utf16,
};

// What the file system of the output's folder can take, as far as the
// system tells; each is nullopt where it cannot tell.
struct FolderRoom {
    // For this process: the blocks an ext file system keeps back count only
    // for a process that may use them (root, or CAP_SYS_RESOURCE). Where
    // its resuid or resgid name someone else, nothing cheap tells a process,
    // so for them the reserve does not count.
    std::optional<std::uint64_t> freeBytes;
    std::optional<std::uint64_t> largestFile;  // bytes
    std::optional<std::uint64_t> longestName;  // in nameUnit, of one name
    NameUnit nameUnit = NameUnit::Byte;
    // The process's own file size limit (ulimit -f), in bytes.
    std::optional<std::uint64_t> processFileLimit;
};

FolderRoom RoomOfFolder(const std::string& folder);

// The length of one name as a file system that counts in unit sees it. A
// byte that is no part of a UTF-8 character counts as one unit: the least
// the file system could make of it.
std::uint64_t NameLength(std::string_view name, NameUnit unit);

// The refusal for an output of the given size and name (its last part
// only) in a folder with this room, or nullopt where it fits as far as
// anything is known. An older output that the new one replaces does not
// count as free: it keeps its place until the new one has its name.
std::optional<JobOutcome> RefusalFor(const FolderRoom& room, std::uint64_t size, const std::string& name);

// A write that failed once the output was made, as the user should hear of
// it: some file systems (FAT through FUSE) refuse a write with EPERM or
// EACCES when they are full; where the folder reports no free blocks then
// (fusefat reports none at all), the error is ENOSPC. Any other error is
// returned as it is.
int WriteErrorAsMeant(int error, const std::string& folder);
