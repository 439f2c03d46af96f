#pragma once

#include <sys/stat.h>
#include <sys/types.h>

// Who may read and write the output: the source's permission bits and its
// group, so that the output is never open to more people than the source.
struct OutputAccess {
    mode_t permissions = 0600;
    gid_t group = static_cast<gid_t>(-1);
    uid_t sourceOwner = static_cast<uid_t>(-1);
    // The source's own bits, before the user's umask narrowed them. Where a
    // file system keeps no mode of a file's own, every file there shows the
    // same bits, the source's included: those are judged against the
    // source's bits, not the umask's wish. 0: the same as permissions.
    mode_t sourcePermissions = 0;
};

// The calls that give a file its access, so that a test can stand in for a
// file system that refuses them where the machine has none.
struct AccessCalls {
    int (*changeGroup)(int fd, gid_t group);
    int (*changeMode)(int fd, mode_t mode);
    int (*status)(int fd, struct stat* status);
};

const AccessCalls& SystemAccessCalls();

enum class AccessGiven {
    Kept,        // the file's access lets in nobody the source keeps out
    WouldWiden,  // the file system keeps bits or a group that let more people in
    Failed,      // a call failed for another reason; errno says which
};

// Gives a new file its access: the group first, as a user outside the
// source's group cannot give the file that group, and then nobody may have
// the group's access to it; then the bits.
//
// Many file systems cannot keep an owner, group or mode of the file's own
// (a share, a FAT or exFAT stick, a FUSE file system) and refuse the calls
// (EPERM, ENOSYS, EOPNOTSUPP, EINVAL). Then what the file system gave the
// file decides: the job goes on where that is no wider than the source,
// and refuses where it would be.
AccessGiven GiveAccess(int fd, const OutputAccess& access, const AccessCalls& calls = SystemAccessCalls());

// The same for a file that is still being written: the group at once, but
// bits for the user alone (0600), so that nobody else can read a part of it
// or hold it open; GiveAccess gives the final bits just before the name.
// What a file system that keeps no mode shows is judged against the final
// access, which is all the file will ever have.
AccessGiven GivePrivateAccess(int fd, const OutputAccess& access, const AccessCalls& calls = SystemAccessCalls());

// Whether a file with the given owner, group and bits lets in nobody that
// the source's access keeps out. The running user is left out: the job
// read the source, so it may read the output.
bool NoWiderThanSource(const struct stat& given, const OutputAccess& access);
