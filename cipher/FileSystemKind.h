#pragma once

#include <sys/types.h>
#include <sys/vfs.h>

#include <string>
#include <string_view>

// Whether the file system of a folder keeps its names in UTF-16 (FAT,
// exFAT, NTFS), through the kernel's driver or through FUSE. A FUSE file
// system is known by its type in the mount table: "fuseblk" (a FUSE file
// system on a block device: on a desktop, an NTFS or exFAT stick) or
// "fuse.<driver>" for the drivers of those file systems. A bare "fuse"
// (a driver that names no type, as ntfs-3g over an image file does) is
// known by the first sector of its source, where this process may read it.
bool CountsNamesInUtf16(const std::string& folder, const struct statfs& system);

struct MountLine {
    std::string type;    // "ext4", "fuseblk", "fuse.sshfs", ...
    std::string source;  // the device or image, as the mount table gives it
};

// The mount the mount table (the text of /proc/self/mountinfo) gives for
// the device; empty where no line names it.
MountLine MountOf(dev_t device, std::string_view mountTable);

// Whether a boot sector is that of NTFS, exFAT or FAT.
bool BootSectorCountsInUtf16(std::string_view sector);

// Whether a FUSE file system of this mount type keeps its names in UTF-16.
bool FuseTypeCountsInUtf16(std::string_view type);
