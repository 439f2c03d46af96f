#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A small ext4 file system on a loop device whose image lives on a tmpfs of
// its own, a little larger than the image. The image is sparse: the blocks
// that mkfs wrote (the metadata and the journal) are held in the tmpfs, the
// data blocks only once something is written there. So filling the tmpfs
// (Starve) makes the device's data writes fail while the file system's own
// bookkeeping goes on, as a stick with a bad area or a pool or share that
// ran out of space would; freeing it (Relieve) lets them succeed again.
//
// Making one needs root, /dev/loop-control, mkfs.ext4 and the right to mount
// a tmpfs; where any is missing, Make says why and the caller skips.
// Everything it made is undone when the object goes.
class LoopDisk {
public:
    static std::unique_ptr<LoopDisk> Make(std::uint64_t size, std::string& whyNot);

    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;
    ~LoopDisk();

    // Where the file system is mounted; writable by everyone, sticky as /tmp.
    const std::string& Folder() const { return m_mountPoint; }

    // Bytes free for an unprivileged user on the file system.
    std::uint64_t FreeBytes() const;

    // The image's store is full from now on: the device's writes to blocks
    // it has not held before fail. False when it could not be filled.
    bool Starve();
    void Relieve();

private:
    LoopDisk() = default;

    bool Build(std::uint64_t size, std::string& whyNot);

    std::string m_workFolder;
    std::string m_store;  // the tmpfs that holds the image
    std::string m_image;
    std::string m_filler;
    std::string m_mountPoint;
    std::string m_loopDevice;
    bool m_storeMounted = false;
    bool m_mounted = false;
};
