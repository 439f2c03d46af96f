#include "cipher/OutputAccessRule.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "cipher/FileDescriptor.h"

namespace {

constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

// The one way to read the mask without setting it: umask() sets a new mask
// to return the old one, and a file that another thread creates in between
// would get the wrong bits.
std::optional<mode_t> UmaskFromProc() {
    const FileDescriptor status(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    if (!status.IsOpen()) return std::nullopt;
    char text[8192];
    const ssize_t size = ::read(status.Get(), text, sizeof text - 1);
    if (size <= 0) return std::nullopt;
    text[size] = '\0';
    const std::string_view all(text, static_cast<std::size_t>(size));
    constexpr std::string_view kField = "\nUmask:";
    const std::size_t field = all.find(kField);
    if (field == std::string_view::npos) return std::nullopt;
    char* end = nullptr;
    const unsigned long mask = std::strtoul(text + field + kField.size(), &end, 8);
    if (end == text + field + kField.size()) return std::nullopt;
    return static_cast<mode_t>(mask) & kPermissionBits;
}

// Where /proc is missing (older kernels or no /proc at all), the mask as it
// was when the program started, read before main while no other thread runs.
const mode_t g_umaskAtStart = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}();

}  // namespace

// Reading the mask costs the kernel a whole status page, which a batch of
// small files would pay once per file; nothing in the program sets it, so
// it is read once per process. A child made by fork reads its own.
mode_t UserUmask() {
    static std::atomic<pid_t> readIn{0};
    static std::atomic<mode_t> mask{0};
    const pid_t self = ::getpid();
    if (readIn.load(std::memory_order_acquire) != self) {
        mask.store(UmaskFromProc().value_or(g_umaskAtStart), std::memory_order_relaxed);
        readIn.store(self, std::memory_order_release);
    }
    return mask.load(std::memory_order_relaxed);
}

OutputAccess OutputAccessFor(const struct stat& source, mode_t umask, uid_t user) {
    mode_t permissions = source.st_mode & kPermissionBits & ~umask;
    if (source.st_uid != user) permissions &= ~static_cast<mode_t>(S_IWGRP | S_IWOTH);
    return {permissions, source.st_gid, source.st_uid, static_cast<mode_t>(source.st_mode & kPermissionBits)};
}
