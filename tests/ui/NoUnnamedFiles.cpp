// Loaded into a program (LD_PRELOAD), makes every folder refuse unnamed
// files (O_TMPFILE) as some network and user-space file systems do; every
// other open goes through untouched. The job then writes a hidden named
// temporary file, which a program killed outright leaves behind: so a test
// can tell a job that was stopped and cleaned up from one that was not.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>

namespace {

bool AsksForUnnamedFile(int flags) {
    return (flags & O_TMPFILE) == O_TMPFILE;
}

template <typename Function>
Function* Real(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

mode_t ModeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) != 0 || AsksForUnnamedFile(flags) ? static_cast<mode_t>(va_arg(arguments, unsigned)) : 0;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (AsksForUnnamedFile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static auto* const real = Real<int(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (AsksForUnnamedFile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static auto* const real = Real<int(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

extern "C" int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (AsksForUnnamedFile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static auto* const real = Real<int(int, const char*, int, ...)>("openat");
    return real(folder, path, flags, mode);
}
