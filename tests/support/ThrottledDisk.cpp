/*
 * Builds a throttled disk in steps, each as root: an image file in a fresh folder, an ext4 file
 * system on it, a loop device attached, the file system mounted, and a write limit for the device
 * set in cgroup v1 or v2. Each step records what it made in a member, so the destructor undoes
 * exactly that much when Build stops partway. Written bytes come from the device's sector counter
 * in /sys, relative to its value once the disk was ready.
 */
#include "tests/support/ThrottledDisk.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kBlkioThrottle = "/sys/fs/cgroup/blkio/blkio.throttle.write_bps_device";

// Runs a system tool quietly; its output is printed only when it fails.
bool Run(std::initializer_list<std::string> words, std::string& output) {
    std::vector<std::string> args(words);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    char outputName[] = "/tmp/zenfil-disk-log-XXXXXX";
    const int log = ::mkstemp(outputName);
    if (log < 0) return false;
    ::unlink(outputName);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, log, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, log, STDERR_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waits with no time limit for the tool to end.
    const bool ran = spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // At most the first 4096 bytes of output are kept, read from offset 0 since the child's writes
    // moved the shared offset.
    std::string text(4096, '\0');
    const ssize_t got = ::pread(log, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    ::close(log);
    output = args.front() + ": " + (spawned != 0 ? "not found" : text);
    return ran;
}

bool WriteLine(const std::string& file, const std::string& line) {
    std::ofstream out(file);
    out << line << '\n';
    out.flush();
    // The state is taken after the flush, so a value the kernel refuses in a cgroup file shows as
    // false.
    return static_cast<bool>(out);
}

// The cgroup v2 folder of this process, where io.max may be written; empty
// where there is none but the root, which has no io.max.
std::string OwnUnifiedCgroupFolder() {
    std::ifstream cgroups("/proc/self/cgroup");
    std::string line;
    while (std::getline(cgroups, line)) {
        // The line with hierarchy id 0 and an empty controller list belongs to cgroup v2; its path
        // follows the three-character prefix.
        if (!line.starts_with("0::")) continue;
        const std::string path = line.substr(3);
        if (path == "/") return {};
        // /sys/fs/cgroup/unified covers hosts that mount both hierarchies, with v2 beneath v1's
        // folder.
        for (const char* mount : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"}) {
            const std::string folder = std::string(mount) + path;
            if (fs::exists(folder + "/io.max")) return folder;
        }
    }
    return {};
}

}  // namespace

std::unique_ptr<ThrottledDisk> ThrottledDisk::Make(std::uint64_t size, std::uint64_t writeBytesPerSecond,
                                                   std::string& whyNot) {
    // Both checks come before anything is made, so a machine lacking either is left untouched.
    if (::geteuid() != 0) {
        whyNot = "a slow disk needs root (a loop device and a write throttle)";
        return nullptr;
    }
    if (::access("/dev/loop-control", W_OK) != 0) {
        whyNot = "no /dev/loop-control on this machine";
        return nullptr;
    }
    std::unique_ptr<ThrottledDisk> disk(new ThrottledDisk);
    if (!disk->Build(size, writeBytesPerSecond, whyNot)) return nullptr;
    return disk;
}

bool ThrottledDisk::Build(std::uint64_t size, std::uint64_t writeBytesPerSecond, std::string& whyNot) {
    char work[] = "/tmp/zenfil-slow-disk-XXXXXX";
    if (::mkdtemp(work) == nullptr) {
        whyNot = "no temporary folder for the disk image";
        return false;
    }
    // Recorded first, so the destructor removes the folder whatever fails after.
    m_workFolder = work;
    m_image = m_workFolder + "/disk.img";
    m_mountPoint = m_workFolder + "/mnt";
    std::error_code error;
    fs::create_directory(m_mountPoint, error);
    { std::ofstream image(m_image); }
    fs::resize_file(m_image, size, error);
    if (error) {
        whyNot = "cannot make the disk image: " + error.message();
        return false;
    }
    // Inode tables and journal written now, at full speed, so that no
    // background initialisation shares the throttled rate with the tests.
    std::string output;
    if (!Run({"mkfs.ext4", "-q", "-F", "-E", "lazy_itable_init=0,lazy_journal_init=0", m_image}, output) ||
        !Run({"losetup", "--find", "--show", m_image}, output)) {
        whyNot = output;
        return false;
    }
    // Takes what follows Run's name prefix, then strips the newline: "losetup: /dev/loop3\n" gives
    // "/dev/loop3".
    m_loopDevice = output.substr(output.find(": ") + 2);
    while (!m_loopDevice.empty() && std::isspace(static_cast<unsigned char>(m_loopDevice.back()))) {
        m_loopDevice.pop_back();
    }
    struct stat device {};
    if (::stat(m_loopDevice.c_str(), &device) != 0 || !S_ISBLK(device.st_mode)) {
        whyNot = "losetup named no block device: " + m_loopDevice;
        m_loopDevice.clear();
        return false;
    }
    // Major and minor in the form both throttle files take, for example "7:3" for /dev/loop3.
    m_deviceNumbers = std::to_string(major(device.st_rdev)) + ":" + std::to_string(minor(device.st_rdev));
    if (::mount(m_loopDevice.c_str(), m_mountPoint.c_str(), "ext4", 0, nullptr) != 0) {
        whyNot = "cannot mount the loop device's file system";
        return false;
    }
    // Recorded at once, so the destructor unmounts even if throttling fails. The mount point is
    // then made sticky and writable by all, so tests running as other users can create files
    // there.
    m_mounted = true;
    ::chmod(m_mountPoint.c_str(), 01777);
    if (!Throttle(writeBytesPerSecond, whyNot)) return false;
    // Taken after mounting and throttling, so BytesWritten counts only what follows.
    m_sectorsAtStart = SectorsWritten();
    return true;
}

bool ThrottledDisk::Throttle(std::uint64_t writeBytesPerSecond, std::string& whyNot) {
    const std::string rate = std::to_string(writeBytesPerSecond);
    // cgroup v1 throttles at the root, where the kernel's writeback runs too.
    if (::access(kBlkioThrottle, W_OK) == 0 && WriteLine(kBlkioThrottle, m_deviceNumbers + " " + rate)) {
        // Kept so LiftThrottle knows which file, and so which syntax, to undo.
        m_throttleFile = kBlkioThrottle;
        return true;
    }
    const std::string folder = OwnUnifiedCgroupFolder();
    // v2 takes "7:3 wbps=1048576" where v1 takes "7:3 1048576".
    if (!folder.empty() && WriteLine(folder + "/io.max", m_deviceNumbers + " wbps=" + rate)) {
        m_throttleFile = folder + "/io.max";
        return true;
    }
    whyNot = "no write throttle: neither cgroup v1's blkio nor a cgroup v2 io.max this process may set";
    return false;
}

void ThrottledDisk::LiftThrottle() {
    if (m_throttleFile.empty()) return;
    const bool unified = m_throttleFile.ends_with("io.max");
    // A rate of 0 removes the v1 rule; wbps=max lifts the v2 limit.
    WriteLine(m_throttleFile, m_deviceNumbers + (unified ? " wbps=max" : " 0"));
    m_throttleFile.clear();
}

ThrottledDisk::~ThrottledDisk() {
    // Lifted first, so whatever unmounting still has to write goes at full speed.
    LiftThrottle();
    std::string output;
    // Detached where a process still holds a file there: the loop device
    // then goes when the last one closes it.
    if (m_mounted && ::umount(m_mountPoint.c_str()) != 0) ::umount2(m_mountPoint.c_str(), MNT_DETACH);
    if (!m_loopDevice.empty()) Run({"losetup", "--detach", m_loopDevice}, output);
    std::error_code error;
    if (!m_workFolder.empty()) fs::remove_all(m_workFolder, error);
}

std::uint64_t ThrottledDisk::SectorsWritten() const {
    const std::string name = fs::path(m_loopDevice).filename();
    std::ifstream stat("/sys/block/" + name + "/stat");
    std::uint64_t fields[7] = {};
    for (std::uint64_t& field : fields) stat >> field;
    // The seventh field of a block device's stat file counts sectors written, always in 512-byte
    // units, so 2048 sectors are 1 MiB.
    return fields[6];
}

std::uint64_t ThrottledDisk::BytesWritten() const {
    return (SectorsWritten() - m_sectorsAtStart) * 512;
}

std::uint64_t ThrottledDisk::FreeBytes() const {
    struct statvfs status {};
    if (::statvfs(m_mountPoint.c_str(), &status) != 0) return 0;
    // f_bavail leaves out blocks reserved for root; the result is 0 when the file system cannot be
    // asked.
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

void ThrottledDisk::Settle() const {
    // syncfs on a descriptor of the mount point flushes only this file system, at the throttled
    // rate.
    const int fd = ::open(m_mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}
