#include "cipher/OutputAccess.h"

#include <unistd.h>

#include <cerrno>

namespace {

constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

int ChangeGroup(int fd, gid_t group) {
    return ::fchown(fd, static_cast<uid_t>(-1), group);
}

int ChangeMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int Status(int fd, struct stat* status) {
    return ::fstat(fd, status);
}

// The ways a file system says it keeps no access of a file's own.
bool KeepsNoAccessOfItsOwn(int error) {
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

bool Within(mode_t bits, mode_t allowed) {
    return (bits & ~allowed) == 0;
}

// The bits of one class (owner 6, group 3, others 0), moved to the others'
// place, so that the classes can be compared.
mode_t ClassBits(mode_t mode, int shift) {
    return (mode >> shift) & S_IRWXO;
}

// The source's bits that a person of the given class on the output had on
// the source: the members of another group, or another owner, were among
// the source's others.
mode_t SourceBitsFor(mode_t sourceBits, bool sameAsSource, int sourceShift) {
    return ClassBits(sourceBits, sameAsSource ? sourceShift : 0);
}

}  // namespace

const AccessCalls& SystemAccessCalls() {
    static constexpr AccessCalls calls{ChangeGroup, ChangeMode, Status};
    return calls;
}

bool NoWiderThanSource(const struct stat& given, const OutputAccess& access) {
    const mode_t bits = given.st_mode & kPermissionBits;
    const mode_t source = access.permissions | access.sourcePermissions;
    const bool ownerIsRunningUser = given.st_uid == ::geteuid();
    const bool othersKept = Within(ClassBits(bits, 0), ClassBits(source, 0));
    const bool groupKept = Within(ClassBits(bits, 3), SourceBitsFor(source, given.st_gid == access.group, 3));
    const bool ownerKept =
        ownerIsRunningUser || Within(ClassBits(bits, 6), SourceBitsFor(source, given.st_uid == access.sourceOwner, 6));
    return othersKept && groupKept && ownerKept;
}

namespace {

// Gives the file the access's group and the given bits, and judges what a
// file system that keeps no access of its own shows against the access.
AccessGiven Give(int fd, const OutputAccess& access, mode_t bits, const AccessCalls& calls) {
    mode_t permissions = bits & kPermissionBits;
    bool refused = false;
    if (calls.changeGroup(fd, access.group) != 0) {
        permissions &= ~static_cast<mode_t>(S_IRWXG);
        refused = KeepsNoAccessOfItsOwn(errno);
    }
    if (calls.changeMode(fd, permissions) != 0) {
        if (!KeepsNoAccessOfItsOwn(errno)) return AccessGiven::Failed;
        refused = true;
    }
    if (!refused) return AccessGiven::Kept;
    struct stat given {};
    if (calls.status(fd, &given) != 0) return AccessGiven::Failed;
    return NoWiderThanSource(given, access) ? AccessGiven::Kept : AccessGiven::WouldWiden;
}

}  // namespace

AccessGiven GiveAccess(int fd, const OutputAccess& access, const AccessCalls& calls) {
    return Give(fd, access, access.permissions, calls);
}

AccessGiven GivePrivateAccess(int fd, const OutputAccess& access, const AccessCalls& calls) {
    return Give(fd, access, S_IRUSR | S_IWUSR, calls);
}
