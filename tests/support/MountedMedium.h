#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The file systems a desktop mounts for people, made on demand for tests and
// benchmarks: sticks (FAT32, exFAT, NTFS, through FUSE or the kernel), a
// file system that refuses to change a file's mode or owner, and a Windows
// share reached through the file manager's FUSE bridge.
//
// Making one needs root, /dev/fuse or the kernel's driver, loop devices for
// the block-based ones, and the tools of scripts/install-packages.sh; where
// anything is missing, MountMedium says why and the caller skips. Everything
// it made is undone when the object goes: unmounted (detached where a
// process still holds a file there), daemons stopped, loop devices
// detached, images and folders removed.

enum class Medium {
    FuseFat32,     // fusefat over an image from mkfs.vfat
    KernelVfat,    // the kernel's vfat over a loop device
    FuseExfat,     // exfat-fuse over a loop device from mkfs.exfat
    FuseNtfs,      // ntfs-3g over an image from mkfs.ntfs
    NoModeChange,  // bindfs refusing chmod, chown and chgrp
    GvfsSmbShare,  // a Samba share mounted through GVfs and its FUSE bridge
};

// A short name for test names and reports: "fusefat", "smb-gvfs", ...
const char* NameOf(Medium medium);

class MountedMedium {
public:
    virtual ~MountedMedium() = default;
    MountedMedium(const MountedMedium&) = delete;
    MountedMedium& operator=(const MountedMedium&) = delete;

    // Where files go; this process may create files there.
    virtual const std::string& Folder() const = 0;

protected:
    MountedMedium() = default;
};

// capacity is the size of the image for the sticks; the share takes what
// the machine's disk has.
std::unique_ptr<MountedMedium> MountMedium(Medium medium, std::uint64_t capacity, std::string& whyNot);
