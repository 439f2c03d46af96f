#include "cli/KernelHold.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include <memory>
#include <string_view>

#include "cipher/FileDescriptor.h"
#include "lang/CliTextTable.h"

namespace {

constexpr std::string_view kTemporaryPrefix = ".zenfil-";
constexpr std::string_view kRemovedMark = " (deleted)";

std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    }
    return names;
}

std::string ReadSmall(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    char buffer[512];
    const ssize_t got = file.IsOpen() ? ::read(file.Get(), buffer, sizeof buffer) : -1;
    return got > 0 ? std::string(buffer, got) : std::string();
}

// The calls by which a job meets a file system. A thread that waits inside
// one of them, where the stop signals are blocked, waits for the file
// system (a FUSE daemon, a share's server, a lease); once the process ends,
// such a wait turns into one that no signal ends.
constexpr std::array<long, 27> kFileCalls = {
    SYS_read,      SYS_write,           SYS_pread64,   SYS_pwrite64, SYS_readv,           SYS_writev,     SYS_openat,
    SYS_close,     SYS_fsync,           SYS_fdatasync, SYS_syncfs,   SYS_sync_file_range, SYS_renameat2,  SYS_linkat,
    SYS_unlinkat,  SYS_newfstatat,      SYS_fstat,     SYS_statx,    SYS_statfs,          SYS_fstatfs,    SYS_ftruncate,
    SYS_fallocate, SYS_copy_file_range, SYS_fchmod,    SYS_fchown,   SYS_fsetxattr,       SYS_getdents64,
};

// "tid (name) S ...": the name may hold spaces and parentheses, the state
// follows its last ')'. D is a wait that no signal ends.
char StateOf(const std::string& stat) {
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < stat.size() ? stat[nameEnd + 2] : '?';
}

// "running", or the number of the call the thread waits in, then its
// arguments.
bool WaitsInAFileCall(const std::string& syscall) {
    char* end = nullptr;
    const long number = std::strtol(syscall.c_str(), &end, 10);
    if (end == syscall.c_str()) return false;
    return std::find(kFileCalls.begin(), kFileCalls.end(), number) != kFileCalls.end();
}

bool HeldByTheKernel(const std::string& stat, const std::string& syscall) {
    const char state = StateOf(stat);
    return state == 'D' || (state == 'S' && WaitsInAFileCall(syscall));
}

std::string LinkTarget(const std::string& link) {
    char target[4096];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, length) : std::string();
}

// A removed or unnamed file (an O_TMPFILE one) leaves nothing behind.
bool IsHiddenTemporary(std::string_view target) {
    if (target.empty() || target.ends_with(kRemovedMark)) return false;
    const std::size_t slash = target.rfind('/');
    return target.substr(slash == std::string_view::npos ? 0 : slash + 1).starts_with(kTemporaryPrefix);
}

}  // namespace

KernelHold LookAtKernelHold(const std::string& procSelf) {
    KernelHold hold;
    for (const std::string& thread : EntriesOf(procSelf + "/task")) {
        const std::string task = procSelf + "/task/" + thread;
        if (HeldByTheKernel(ReadSmall(task + "/stat"), ReadSmall(task + "/syscall"))) hold.threadHeld = true;
    }
    for (const std::string& fd : EntriesOf(procSelf + "/fd")) {
        std::string target = LinkTarget(procSelf + "/fd/" + fd);
        if (IsHiddenTemporary(target)) hold.temporaries.push_back(std::move(target));
    }
    return hold;
}

std::vector<std::string> KernelHoldNotice(const KernelHold& hold, const CauseTextTable& texts,
                                          std::string (*names)(const std::string&)) {
    std::vector<std::string> lines;
    if (!hold.threadHeld) return lines;
    lines.push_back(texts[CAUSE_FILE_SYSTEM_HOLDS_THE_PROGRAM]);
    for (const std::string& temporary : hold.temporaries) {
        lines.push_back(WithDetail(texts[CAUSE_MAY_STAY], names(temporary)));
    }
    return lines;
}
