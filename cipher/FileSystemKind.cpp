/*
 * Decides whether a folder's file system counts names in UTF-16. The statfs magic settles the
 * kernel's drivers at once. For FUSE, the folder's device is looked up in /proc/self/mountinfo,
 * and then its type there decides, or for a bare "fuse" the boot sector of its source.
 */
#include "cipher/FileSystemKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "cipher/FileDescriptor.h"

namespace {

constexpr unsigned long kFatMagic = 0x4d44;
constexpr unsigned long kExfatMagic = 0x2011BAB0;
constexpr unsigned long kNtfsMagic = 0x5346544e;   // the older driver
constexpr unsigned long kNtfs3Magic = 0x7366746e;  // ntfs3
constexpr unsigned long kFuseMagic = 0x65735546;

// Compared exactly with the type after "fuse."; a driver that is not listed counts as not UTF-16.
constexpr std::array<std::string_view, 8> kUtf16FuseDrivers = {
    "ntfs-3g", "lowntfs-3g", "ntfs", "ntfs3", "exfat", "exfat-fuse", "fusefat", "vfat",
};

std::string ReadWhole(const char* path) {
    const FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    std::string text;
    if (!file.IsOpen()) return text;
    char buffer[16384];
    // Reads until read returns 0 or fails, so a failing read gives what came before it, and a file
    // that cannot be opened gives an empty text.
    for (ssize_t got; (got = ::read(file.Get(), buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    return text;
}

// The space-separated field at index of a line, or empty.
std::string_view FieldOf(std::string_view line, int index) {
    // Each pass drops one field and its space. For "36 35 98:0 /mnt" and index 2, two passes leave
    // "98:0 /mnt", and "98:0" is returned.
    for (int i = 0; i < index; ++i) {
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) return {};
        line.remove_prefix(space + 1);
    }
    return line.substr(0, line.find(' '));
}

// The type and the source are the first fields after the optional
// fields' " - ".
std::string_view AfterOptionalFields(std::string_view line) {
    const std::size_t separator = line.find(" - ");
    // The +3 skips the separator itself. A line without it yields an empty type and source.
    return separator == std::string_view::npos ? std::string_view() : line.substr(separator + 3);
}

std::string_view TypeOfLine(std::string_view line) {
    return FieldOf(AfterOptionalFields(line), 0);
}

std::string_view SourceOfLine(std::string_view line) {
    return FieldOf(AfterOptionalFields(line), 1);
}

// Names of the file systems at their places in a boot sector.
struct Signature {
    std::size_t offset;
    std::string_view text;
};
constexpr std::array<Signature, 4> kUtf16BootSignatures = {{
    {3, "NTFS    "},
    {3, "EXFAT   "},
    {54, "FAT"},  // FAT12 and FAT16
    {82, "FAT32   "},
}};

// A source that does not open without waiting (a device that is not
// there), or that this user may not read, tells nothing.
bool SourceCountsInUtf16(const std::string& source) {
    // Only an absolute path can be opened as an image; any other source counts as not UTF-16.
    if (!source.starts_with('/')) return false;
    const FileDescriptor image(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!image.IsOpen()) return false;
    struct stat status {};
    // Only regular files and block devices are read, so a pipe or a character device is never read
    // from.
    if (::fstat(image.Get(), &status) != 0 || !(S_ISREG(status.st_mode) || S_ISBLK(status.st_mode))) return false;
    char sector[512];
    const ssize_t got = ::pread(image.Get(), sector, sizeof sector, 0);
    // A short read, as from an image under 512 bytes, counts as not UTF-16.
    return got == static_cast<ssize_t>(sizeof sector) && BootSectorCountsInUtf16({sector, sizeof sector});
}

}  // namespace

MountLine MountOf(dev_t device, std::string_view mountTable) {
    // mountinfo's third field gives the device as major:minor in decimal, such as 8:17, so the
    // device is spelled the same way here.
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    while (!mountTable.empty()) {
        const std::size_t end = mountTable.find('\n');
        const std::string_view line = mountTable.substr(0, end);
        // The first matching line wins; an empty table or one with no match gives an empty type
        // and source.
        if (FieldOf(line, 2) == wanted) return {std::string(TypeOfLine(line)), std::string(SourceOfLine(line))};
        if (end == std::string_view::npos) break;
        mountTable.remove_prefix(end + 1);
    }
    return {};
}

bool BootSectorCountsInUtf16(std::string_view sector) {
    for (const Signature& signature : kUtf16BootSignatures) {
        // Clamping the offset keeps substr from throwing on a short sector; there the rest is
        // empty and no signature matches.
        if (sector.substr(std::min(signature.offset, sector.size())).starts_with(signature.text)) return true;
    }
    return false;
}

bool FuseTypeCountsInUtf16(std::string_view type) {
    if (type == "fuseblk" || type.starts_with("fuseblk.")) return true;
    if (!type.starts_with("fuse.")) return false;
    type.remove_prefix(5);
    for (const std::string_view driver : kUtf16FuseDrivers) {
        if (type == driver) return true;
    }
    return false;
}

bool CountsNamesInUtf16(const std::string& folder, const struct statfs& system) {
    switch (static_cast<unsigned long>(system.f_type)) {
    case kFatMagic:
    case kExfatMagic:
    case kNtfsMagic:
    case kNtfs3Magic:
        return true;
    case kFuseMagic:
        // The FUSE magic names no driver, so the mount table decides below.
        break;
    default:
        return false;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return false;
    const MountLine mount = MountOf(status.st_dev, ReadWhole("/proc/self/mountinfo"));
    // A bare "fuse" names no driver, so its source's boot sector decides.
    if (mount.type == "fuse") return SourceCountsInUtf16(mount.source);
    return FuseTypeCountsInUtf16(mount.type);
}
