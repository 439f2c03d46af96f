#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include "cipher/OutputAccess.h"

// The user's file-creation mask, as the process first finds it: the
// program never sets it, so it is read once per process (a forked child
// reads its own).
mode_t UserUmask();

// Who may read and write a job's output, from its source: the source's
// permission bits less the user's umask, as a copy that does not preserve
// modes gets them, and the source's group, so that nobody gains access
// through the output's group. A source that belongs to someone else (a file
// handed over) gives no group or others the right to write: whoever could
// change the source must not be able to change the user's copy of it.
// Set-id and sticky bits never come along.
OutputAccess OutputAccessFor(const struct stat& source, mode_t umask, uid_t user);
