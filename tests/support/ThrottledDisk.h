#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

// A slow disk on demand: a small ext4 file system on a loop device whose
// writes the kernel throttles to a given rate, as a USB stick or a network
// share would take them. The throttle holds for the kernel's own writeback
// too, so the page cache fills and drains as it does on real slow media.
//
// Making one needs root, /dev/loop-control, mkfs.ext4 and a write throttle
// (the blkio controller of cgroup v1, or io.max of cgroup v2); where any is
// missing, Make says why and the caller skips. Everything it made is undone
// when the object goes: the throttle lifted, the file system unmounted, the
// loop device detached, the image and the mount point removed.
class ThrottledDisk {
public:
    static std::unique_ptr<ThrottledDisk> Make(std::uint64_t size, std::uint64_t writeBytesPerSecond,
                                               std::string& whyNot);

    ThrottledDisk(const ThrottledDisk&) = delete;
    ThrottledDisk& operator=(const ThrottledDisk&) = delete;
    ~ThrottledDisk();

    // Where the file system is mounted; writable by everyone, sticky as /tmp.
    const std::string& Folder() const { return m_mountPoint; }

    // Bytes the device has written since it was made: data, metadata and
    // journal alike, so a little more than the files themselves.
    std::uint64_t BytesWritten() const;

    // Bytes free for an unprivileged user on the file system.
    std::uint64_t FreeBytes() const;

    // Writes everything cached to the device, at its rate.
    void Settle() const;

private:
    ThrottledDisk() = default;

    bool Build(std::uint64_t size, std::uint64_t writeBytesPerSecond, std::string& whyNot);
    bool Throttle(std::uint64_t writeBytesPerSecond, std::string& whyNot);
    void LiftThrottle();
    std::uint64_t SectorsWritten() const;

    std::string m_workFolder;
    std::string m_image;
    std::string m_mountPoint;
    std::string m_loopDevice;
    std::string m_throttleFile;
    std::string m_deviceNumbers;  // "major:minor"
    bool m_mounted = false;
    std::uint64_t m_sectorsAtStart = 0;
};
