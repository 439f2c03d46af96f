/*
 * Builds a small ext4 file system on a loop device whose sparse image sits on a tmpfs of its own,
 * so that filling that tmpfs makes the device's new data writes fail. Make checks for root and
 * /dev/loop-control and then hands over to Build, which makes a temporary folder, mounts the
 * tmpfs, creates and sizes the image, formats it, attaches it and mounts it. Each step that
 * succeeds sets a member or flag, and the destructor reads these to undo only those steps, in
 * reverse order. Starve fills the store with a filler file, and Relieve deletes it.
 */
#include "tests/cipher/LoopDisk.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs a system tool; its output (both streams) is what it said.
bool RunTool(const std::string& command, std::string& output) {
    // Merging stderr lets a failing tool's message reach output, which Build passes on as whyNot;
    // stdin from /dev/null stops a tool that prompts from waiting.
    FILE* pipe = ::popen((command + " 2>&1 </dev/null").c_str(), "r");
    if (pipe == nullptr) return false;
    output.clear();
    char buffer[256];
    while (::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = ::pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    // A tool killed by a signal counts as failed, even if it printed something.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The tmpfs holds the image's metadata and journal besides its data.
constexpr std::uint64_t kStoreSlack = std::uint64_t{16} << 20;

}  // namespace

std::unique_ptr<LoopDisk> LoopDisk::Make(std::uint64_t size, std::string& whyNot) {
    if (::geteuid() != 0) {
        whyNot = "a loop device and a tmpfs need root";
        return nullptr;
    }
    if (::access("/dev/loop-control", W_OK) != 0) {
        whyNot = "no /dev/loop-control on this machine";
        return nullptr;
    }
    // Uses plain new because the constructor is private; if Build fails, the dropped pointer's
    // destructor undoes whatever Build had done so far.
    std::unique_ptr<LoopDisk> disk(new LoopDisk);
    if (!disk->Build(size, whyNot)) return nullptr;
    return disk;
}

bool LoopDisk::Build(std::uint64_t size, std::string& whyNot) {
    // mkdtemp rewrites the XXXXXX in place, so this has to be a writable array.
    char work[] = "/tmp/zenfil-loop-disk-XXXXXX";
    if (::mkdtemp(work) == nullptr) {
        whyNot = "no temporary folder for the disk";
        return false;
    }
    m_workFolder = work;
    m_store = m_workFolder + "/store";
    m_image = m_store + "/disk.img";
    m_filler = m_store + "/filler";
    m_mountPoint = m_workFolder + "/mnt";
    // Errors here are ignored; a missing folder shows up as a failed mount below.
    std::error_code error;
    fs::create_directory(m_store, error);
    fs::create_directory(m_mountPoint, error);
    // For example, size 67108864 (64 MiB) plus the 16 MiB slack gives "size=83886080".
    const std::string storeSize = "size=" + std::to_string(size + kStoreSlack);
    if (::mount("zenfil-store", m_store.c_str(), "tmpfs", 0, storeSize.c_str()) != 0) {
        whyNot = "cannot mount a tmpfs for the disk image";
        return false;
    }
    m_storeMounted = true;
    const int image = ::open(m_image.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    // ftruncate gives the image its full length but no tmpfs pages, so the image stays sparse.
    const bool sized = image >= 0 && ::ftruncate(image, static_cast<off_t>(size)) == 0;
    if (image >= 0) ::close(image);
    if (!sized) {
        whyNot = "cannot make the disk image";
        return false;
    }
    // Inode tables and journal written now, and no holes punched: those
    // blocks stay in the store whatever happens to the data's.
    std::string output;
    // -F is needed because the target is a regular file. If mkfs fails, the || stops there and
    // whyNot gets mkfs's output.
    if (!RunTool("mkfs.ext4 -q -F -E lazy_itable_init=0,lazy_journal_init=0,nodiscard " + m_image, output) ||
        !RunTool("losetup --find --show " + m_image, output)) {
        whyNot = output;
        return false;
    }
    // --show prints the attached device's path; a non-empty m_loopDevice tells the destructor to
    // detach it.
    m_loopDevice = output;
    if (::mount(m_loopDevice.c_str(), m_mountPoint.c_str(), "ext4", 0, nullptr) != 0) {
        whyNot = "cannot mount the loop device's file system";
        return false;
    }
    m_mounted = true;
    ::chmod(m_mountPoint.c_str(), 01777);
    return true;
}

LoopDisk::~LoopDisk() {
    std::string output;
    // If a plain unmount fails, for example because the mount is busy, a lazy detach still lets
    // losetup and the tmpfs unmount go ahead.
    if (m_mounted && ::umount(m_mountPoint.c_str()) != 0) ::umount2(m_mountPoint.c_str(), MNT_DETACH);
    if (!m_loopDevice.empty()) RunTool("losetup --detach " + m_loopDevice, output);
    if (m_storeMounted && ::umount(m_store.c_str()) != 0) ::umount2(m_store.c_str(), MNT_DETACH);
    std::error_code error;
    if (!m_workFolder.empty()) fs::remove_all(m_workFolder, error);
}

std::uint64_t LoopDisk::FreeBytes() const {
    struct statvfs status {};
    // Returns 0 when statvfs fails, the same as a full disk. For example, 1000 available blocks of
    // 4096 bytes gives 4096000.
    if (::statvfs(m_mountPoint.c_str(), &status) != 0) return 0;
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

// Takes what the store has left in one piece, then page by page whatever
// the first step left over, until the store says it is full.
bool LoopDisk::Starve() {
    // The filler lives in the tmpfs store, not on the ext4.
    const int fd = ::open(m_filler.c_str(), O_CREAT | O_WRONLY | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct statvfs store {};
    // The result of posix_fallocate is ignored; the page loop below takes whatever it left.
    if (::fstatvfs(fd, &store) == 0 && store.f_bavail > 0) {
        ::posix_fallocate(fd, 0, static_cast<off_t>(store.f_bavail * store.f_frsize));
    }
    const std::vector<char> page(4096, 'x');
    bool full = false;
    while (!full) {
        const ssize_t put = ::write(fd, page.data(), page.size());
        // The loop runs until ENOSPC, which returns true; any other error ends it with false.
        full = put < 0 && errno == ENOSPC;
        if (put < 0 && !full) break;
    }
    ::close(fd);
    return full;
}

// Freeing the filler's pages lets the loop device hold new data blocks again; Starve can be called
// again later.
void LoopDisk::Relieve() {
    ::unlink(m_filler.c_str());
}
