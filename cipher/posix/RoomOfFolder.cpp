#include "cipher/OutputRoom.h"

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "cipher/FileSystemKind.h"

namespace {

// Only the FAT family (vfat, msdos) is known to answer the largest file's
// bits from what it holds. For a file system it does not know, the C
// library answers 32 without asking anyone (tmpfs, exFAT, every FUSE file
// system), which would refuse large files those take.
constexpr long kFatMagic = 0x4d44;
constexpr long kExtMagic = 0xEF53;

// FAT, exFAT and NTFS all take names of at most 255 UTF-16 units, whatever
// their drivers answer for the longest name (exFAT's counts bytes of the
// longest UTF-8 form).
constexpr std::uint64_t kLongestUtf16Name = 255;

// The bits count as an unsigned width: FAT answers 32 and holds files of
// 4 GiB less a byte.
std::optional<std::uint64_t> LargestFileIn(const std::string& folder, const struct statfs& system) {
    if (static_cast<long>(system.f_type) != kFatMagic) return std::nullopt;
    const long bits = ::pathconf(folder.c_str(), _PC_FILESIZEBITS);
    if (bits <= 0 || bits >= 64) return std::nullopt;
    return (std::uint64_t{1} << bits) - 1;
}

// ext lets the user its resuid names (root unless changed), the members of
// the group its resgid names, and a holder of CAP_SYS_RESOURCE use the
// blocks it keeps back. The defaults are taken for resuid and resgid:
// nothing short of reading the device tells their values.
bool MayUseReservedBlocks() {
    if (::geteuid() == 0) return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    return (data[CAP_SYS_RESOURCE / 32].effective & (1U << (CAP_SYS_RESOURCE % 32))) != 0;
}

// A file system that says it has no blocks at all (many FUSE ones) tells
// nothing about its space. Only ext keeps blocks back for the privileged;
// elsewhere the free blocks that others may not use are none of theirs
// either (btrfs counts its own reserves there).
std::optional<std::uint64_t> FreeBytesIn(const std::string& folder) {
    struct statvfs status {};
    if (::statvfs(folder.c_str(), &status) != 0 || status.f_blocks == 0) return std::nullopt;
    struct statfs system {};
    const bool ext = ::statfs(folder.c_str(), &system) == 0 && static_cast<long>(system.f_type) == kExtMagic;
    const std::uint64_t blocks = ext && MayUseReservedBlocks() ? status.f_bfree : status.f_bavail;
    return blocks * status.f_frsize;
}

std::optional<std::uint64_t> LongestNameIn(const std::string& folder, NameUnit unit) {
    if (unit == NameUnit::Utf16) return kLongestUtf16Name;
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0) return std::nullopt;
    return static_cast<std::uint64_t>(longest);
}

std::optional<std::uint64_t> ProcessFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace

FolderRoom RoomOfFolder(const std::string& folder) {
    struct statfs system {};
    const bool known = ::statfs(folder.c_str(), &system) == 0;
    const NameUnit unit = known && CountsNamesInUtf16(folder, system) ? NameUnit::Utf16 : NameUnit::Byte;
    return {FreeBytesIn(folder), known ? LargestFileIn(folder, system) : std::nullopt, LongestNameIn(folder, unit),
            unit, ProcessFileLimit()};
}

// Such a file system may report no blocks at all, full or not; then its
// answer is all there is, and a write refused after the file was made
// (rights are checked when it is made) is taken as what it mostly is.
int WriteErrorAsMeant(int error, const std::string& folder) {
    if (error != EPERM && error != EACCES) return error;
    struct statvfs status {};
    if (::statvfs(folder.c_str(), &status) != 0) return error;
    const std::uint64_t blocks = MayUseReservedBlocks() ? status.f_bfree : status.f_bavail;
    return blocks == 0 ? ENOSPC : error;
}
