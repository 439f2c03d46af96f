#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "cipher/FileDescriptor.h"

// Whether a symbolic link may be followed: only one that the user made, or
// that the owner of the folder holding it made. The kernel applies this rule
// in folders that everyone may write and that keep their entries (/tmp);
// the job applies it in every folder, because a folder that a group may
// write, or one unpacked from an archive, is just as open to a planted link.
bool LinkMayBeFollowed(const struct stat& link, const struct stat& folder, uid_t user);

// Where a walk along a path ended.
struct WalkEnd {
    FileDescriptor object;  // an O_PATH descriptor of what the path names; closed when the walk failed
    FileDescriptor folder;  // the folder that holds it, by the name below
    std::string name;
    bool linkRefused = false;  // a link on the way broke the rule above
    int error = 0;             // errno where the walk failed otherwise
};

// Follows path from the folder, one name at a time and without letting the
// system follow any link: each link on the way, the last name's included, is
// followed only under the rule above, and its target is walked the same way.
// An absolute target starts again at the root. Nothing is opened for
// reading, so the walk has no effect on a device or a pipe that it meets.
WalkEnd WalkUnderLinkRule(int folder, std::string_view path);
