#include "cipher/OutputTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "cipher/FolderPart.h"

namespace {

bool IsSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// In a sticky folder such as /tmp only the entry's owner, the folder's owner
// or root may replace the entry; the rename at the end would fail after all
// the work.
bool StickyFolderKeepsEntry(const std::string& outputName, const struct stat& entry) {
    struct stat folder {};
    if (::stat(FolderOf(outputName).c_str(), &folder) != 0 || !(folder.st_mode & S_ISVTX)) return false;
    const uid_t user = ::geteuid();
    return user != 0 && entry.st_uid != user && folder.st_uid != user;
}

JobOutcome Refuse(int error) {
    return JobOutcome::Failed(JR_OUTPUT_OPEN_FAILED, error);
}

}  // namespace

std::optional<JobOutcome> RefusalOfOutputName(const std::string& outputName, const struct stat& source) {
    struct stat entry {};
    if (::lstat(outputName.c_str(), &entry) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return Refuse(errno);
    }
    if (S_ISDIR(entry.st_mode)) return Refuse(EISDIR);
    // The system would say "no permission" at the rename, as if the folder
    // were closed to the user; what stands in the way is the other's file.
    if (StickyFolderKeepsEntry(outputName, entry)) return JobOutcome::Refused(Refusal::OthersFileAtName);
    if (!S_ISLNK(entry.st_mode) && ::faccessat(AT_FDCWD, outputName.c_str(), W_OK, AT_EACCESS) != 0) {
        return Refuse(errno);
    }
    struct stat target {};
    const bool resolves = ::stat(outputName.c_str(), &target) == 0;
    if (resolves && IsSameFile(target, source)) return Refuse(0);
    return std::nullopt;
}
