#include "cipher/OutputTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool IsSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool MayReplaceOutput(const std::string& outputName, const struct stat& source) {
    struct stat entry {};
    if (::lstat(outputName.c_str(), &entry) != 0) return errno == ENOENT;
    if (S_ISDIR(entry.st_mode)) return false;
    if (!S_ISLNK(entry.st_mode) && ::faccessat(AT_FDCWD, outputName.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    struct stat target {};
    const bool resolves = ::stat(outputName.c_str(), &target) == 0;
    return !(resolves && IsSameFile(target, source));
}
