#include "cipher/OutputRoom.h"

#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Only the FAT family (vfat, msdos) is known to answer the largest file's
// bits from what it holds. For a file system it does not know, the C
// library answers 32 without asking anyone (tmpfs, exFAT, every FUSE file
// system), which would refuse large files those take.
constexpr long kFatMagic = 0x4d44;

// The bits count as an unsigned width: FAT answers 32 and holds files of
// 4 GiB less a byte.
std::optional<std::uint64_t> LargestFileIn(const std::string& folder) {
    struct statfs system {};
    if (::statfs(folder.c_str(), &system) != 0 || static_cast<long>(system.f_type) != kFatMagic) return std::nullopt;
    const long bits = ::pathconf(folder.c_str(), _PC_FILESIZEBITS);
    if (bits <= 0 || bits >= 64) return std::nullopt;
    return (std::uint64_t{1} << bits) - 1;
}

// A file system that says it has no blocks at all (many FUSE ones) tells
// nothing about its space.
std::optional<std::uint64_t> FreeBytesIn(const std::string& folder) {
    struct statvfs status {};
    if (::statvfs(folder.c_str(), &status) != 0 || status.f_blocks == 0) return std::nullopt;
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

std::optional<std::uint64_t> LongestNameIn(const std::string& folder) {
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0) return std::nullopt;
    return static_cast<std::uint64_t>(longest);
}

}  // namespace

FolderRoom RoomOfFolder(const std::string& folder) {
    return {FreeBytesIn(folder), LargestFileIn(folder), LongestNameIn(folder)};
}
