/*
 * Makes each kind of Medium on demand. MountMedium checks for root, then hands NoModeChange to a
 * bindfs medium, GvfsSmbShare to GvfsShare, and every other kind to StickMedium. A stick is an
 * image file of the requested capacity in a temporary folder: it is formatted with the medium's
 * mkfs tool, then mounted by a FUSE tool or by the kernel, with a loop device in front for kernel
 * vfat and exfat-fuse. Each medium records its work folder, its mount point and whether it
 * mounted, and its destructor unmounts (detaching if busy), frees any loop device and removes the
 * folder.
 */
#include "tests/support/MountedMedium.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/GvfsShare.h"
#include "tests/support/SystemTool.h"

namespace {

namespace fs = std::filesystem;

// Drops trailing whitespace only, so "/dev/loop3\n" becomes "/dev/loop3".
std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Lines of /proc/filesystems read "nodev\tname" or "\tname", and only the text after the first tab
// is compared; a line with no tab wraps npos + 1 to 0, so the whole line is compared.
bool KernelKnows(const std::string& fileSystem) {
    std::ifstream known("/proc/filesystems");
    std::string line;
    while (std::getline(known, line)) {
        if (line.substr(line.find('\t') + 1) == fileSystem) return true;
    }
    return false;
}

// A stick: a file system in an image, on a loop device where its driver
// wants a block device, mounted by a FUSE tool or the kernel.
class StickMedium : public MountedMedium {
public:
    static std::unique_ptr<MountedMedium> Make(Medium medium, std::uint64_t capacity, std::string& whyNot) {
        std::unique_ptr<StickMedium> stick(new StickMedium);
        if (!stick->Build(medium, capacity, whyNot)) return nullptr;
        return stick;
    }

    // The unmount comes before losetup --detach, because the loop device is busy while it is
    // mounted.
    ~StickMedium() override {
        // The FUSE daemons end when their file system is unmounted.
        if (m_mounted && ::umount(m_mountPoint.c_str()) != 0) ::umount2(m_mountPoint.c_str(), MNT_DETACH);
        if (!m_loopDevice.empty()) RunTool({"losetup", "--detach", m_loopDevice});
        std::error_code ignored;
        if (!m_workFolder.empty()) fs::remove_all(m_workFolder, ignored);
    }

    const std::string& Folder() const override { return m_mountPoint; }

private:
    StickMedium() = default;

    bool Build(Medium medium, std::uint64_t capacity, std::string& whyNot) {
        char work[] = "/tmp/zenfil-stick-XXXXXX";
        if (::mkdtemp(work) == nullptr) {
            whyNot = "no temporary folder for the image";
            return false;
        }
        m_workFolder = work;
        m_mountPoint = m_workFolder + "/mnt";
        const std::string image = m_workFolder + "/stick.img";
        std::error_code error;
        fs::create_directory(m_mountPoint, error);
        { std::ofstream file(image); }
        // The empty file is grown to capacity bytes, which becomes the size of the file system
        // that mkfs lays out over it.
        fs::resize_file(image, capacity, error);
        if (error) {
            whyNot = "cannot make the image: " + error.message();
            return false;
        }
        return Format(medium, image, whyNot) && Mount(medium, image, whyNot);
    }

    // FuseFat32 and KernelVfat both get FAT32; the default branch catches the two kinds that are
    // not sticks.
    static bool Format(Medium medium, const std::string& image, std::string& whyNot) {
        ToolRun run;
        switch (medium) {
        case Medium::FuseFat32:
        case Medium::KernelVfat:
            run = RunTool({"mkfs.vfat", "-F", "32", image});
            break;
        case Medium::FuseExfat:
            run = RunTool({"mkfs.exfat", image});
            break;
        case Medium::FuseNtfs:
            run = RunTool({"mkfs.ntfs", "--force", "--quick", image});
            break;
        default:
            whyNot = "not a stick";
            return false;
        }
        if (!run.succeeded) whyNot = run.output;
        return run.succeeded;
    }

    // Kernel vfat needs the driver loaded, and every other stick needs /dev/fuse. Only kernel vfat
    // and exfat-fuse get a loop device, because fusefat and ntfs-3g open the image file directly.
    bool Mount(Medium medium, const std::string& image, std::string& whyNot) {
        if (medium == Medium::KernelVfat && !KernelKnows("vfat")) {
            whyNot = "the kernel has no vfat driver loaded (not in /proc/filesystems)";
            return false;
        }
        if (medium != Medium::KernelVfat && ::access("/dev/fuse", R_OK | W_OK) != 0) {
            whyNot = "no /dev/fuse on this machine";
            return false;
        }
        if ((medium == Medium::KernelVfat || medium == Medium::FuseExfat) && !AttachLoopDevice(image, whyNot)) {
            return false;
        }
        ToolRun run;
        switch (medium) {
        case Medium::FuseFat32:
            run = RunTool({"fusefat", "-o", "rw+", image, m_mountPoint});
            break;
        case Medium::FuseExfat:
            run = RunTool({"mount.exfat-fuse", m_loopDevice, m_mountPoint});
            break;
        case Medium::FuseNtfs:
            run = RunTool({"ntfs-3g", image, m_mountPoint});
            break;
        default:
            // Only KernelVfat reaches this branch, since Format already refused the other kinds.
            // The output is always set, but it is read only on failure, when errno comes from this
            // mount call.
            run.succeeded = ::mount(m_loopDevice.c_str(), m_mountPoint.c_str(), "vfat", 0, nullptr) == 0;
            run.output = std::string("mount: ") + std::strerror(errno);
            break;
        }
        if (!run.succeeded) {
            whyNot = run.output;
            return false;
        }
        m_mounted = true;
        return true;
    }

    // losetup --find --show binds the image to the first free loop device and prints its name; the
    // name counts only if it exists as a block device, and otherwise whyNot gets losetup's output.
    bool AttachLoopDevice(const std::string& image, std::string& whyNot) {
        if (::access("/dev/loop-control", W_OK) != 0) {
            whyNot = "no /dev/loop-control on this machine";
            return false;
        }
        const ToolRun run = RunTool({"losetup", "--find", "--show", image});
        struct stat device {};
        const std::string name = Trimmed(run.output.substr(run.output.find(": ") + 2));
        if (!run.succeeded || ::stat(name.c_str(), &device) != 0 || !S_ISBLK(device.st_mode)) {
            whyNot = run.output;
            return false;
        }
        m_loopDevice = name;
        return true;
    }

    std::string m_workFolder;
    std::string m_mountPoint;
    std::string m_loopDevice;
    bool m_mounted = false;
};

// A folder of the machine's disk seen through bindfs, which refuses every
// change of a file's mode, owner or group with EPERM.
class NoModeChangeMedium : public MountedMedium {
public:
    // The backing folder and the mount point both live in the work folder; if bindfs fails,
    // dropping the medium runs the destructor, which skips the unmount (m_mounted is still false)
    // and removes the folder.
    static std::unique_ptr<MountedMedium> Make(std::string& whyNot) {
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            whyNot = "no /dev/fuse on this machine";
            return nullptr;
        }
        std::unique_ptr<NoModeChangeMedium> medium(new NoModeChangeMedium);
        char work[] = "/tmp/zenfil-bindfs-XXXXXX";
        if (::mkdtemp(work) == nullptr) {
            whyNot = "no temporary folder";
            return nullptr;
        }
        medium->m_workFolder = work;
        medium->m_mountPoint = medium->m_workFolder + "/mnt";
        const std::string backing = medium->m_workFolder + "/backing";
        fs::create_directory(backing);
        fs::create_directory(medium->m_mountPoint);
        const ToolRun run =
            RunTool({"bindfs", "--chmod-deny", "--chown-deny", "--chgrp-deny", backing, medium->m_mountPoint});
        if (!run.succeeded) {
            whyNot = run.output;
            return nullptr;
        }
        medium->m_mounted = true;
        return medium;
    }

    ~NoModeChangeMedium() override {
        if (m_mounted && ::umount(m_mountPoint.c_str()) != 0) ::umount2(m_mountPoint.c_str(), MNT_DETACH);
        std::error_code ignored;
        if (!m_workFolder.empty()) fs::remove_all(m_workFolder, ignored);
    }

    const std::string& Folder() const override { return m_mountPoint; }

private:
    NoModeChangeMedium() = default;

    std::string m_workFolder;
    std::string m_mountPoint;
    bool m_mounted = false;
};

}  // namespace

// A value outside the enum's cases falls through to "unknown".
const char* NameOf(Medium medium) {
    switch (medium) {
    case Medium::FuseFat32:
        return "fusefat";
    case Medium::KernelVfat:
        return "vfat";
    case Medium::FuseExfat:
        return "exfat_fuse";
    case Medium::FuseNtfs:
        return "ntfs_3g";
    case Medium::NoModeChange:
        return "bindfs_no_mode_change";
    case Medium::GvfsSmbShare:
        return "smb_through_gvfs";
    }
    return "unknown";
}

// Every kind needs root, so the check comes before dispatch; GvfsShare::Make repeats it because it
// can also be called directly.
std::unique_ptr<MountedMedium> MountMedium(Medium medium, std::uint64_t capacity, std::string& whyNot) {
    if (::geteuid() != 0) {
        whyNot = std::string(NameOf(medium)) + " needs root (mounts, loop devices, a server on a port)";
        return nullptr;
    }
    switch (medium) {
    case Medium::NoModeChange:
        return NoModeChangeMedium::Make(whyNot);
    case Medium::GvfsSmbShare:
        return GvfsShare::Make(whyNot);
    default:
        return StickMedium::Make(medium, capacity, whyNot);
    }
}
