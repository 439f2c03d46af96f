#include "cipher/SourceReads.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The type of the mount that holds the device, from the line of
// /proc/self/mountinfo whose third field is "major:minor"; the type follows
// the lone "-" that ends the optional fields. Empty where none says.
std::string MountTypeOf(dev_t device) {
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        std::string id, parent, numbers;
        std::istringstream fields(line);
        if (!(fields >> id >> parent >> numbers) || numbers != wanted) continue;
        std::string field;
        while (fields >> field && field != "-") {}
        std::string type;
        fields >> type;
        return type;
    }
    return {};
}

}  // namespace

bool ReadsInOrderOn(std::string_view mountType) {
    constexpr std::string_view kUserSpace = "fuse.";
    if (!mountType.starts_with(kUserSpace)) return false;  // a kernel driver, or fuseblk
    const std::string_view daemon = mountType.substr(kUserSpace.size());
    // exFAT keeps most files in one run of clusters and needs no chain.
    return daemon.find("fat") != std::string_view::npos && daemon.find("exfat") == std::string_view::npos;
}

std::size_t PrepareSourceReads(int source) {
    // The cheap look first: a batch of small files on a local disk should
    // not read the table of mounts for each.
    struct statfs system {};
    if (::fstatfs(source, &system) != 0 || static_cast<unsigned long>(system.f_type) != FUSE_SUPER_MAGIC) {
        return SIZE_MAX;
    }
    struct stat status {};
    if (::fstat(source, &status) != 0 || !ReadsInOrderOn(MountTypeOf(status.st_dev))) return SIZE_MAX;
    // Only a hint: where it is not taken, the job reads the same bytes, only
    // with the requests out of order again.
    ::posix_fadvise(source, 0, 0, POSIX_FADV_RANDOM);
    return UserSpaceReadRun;
}
