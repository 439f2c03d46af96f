#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "cipher/FileDescriptor.h"

// Whom the program trusts with what it reads on the user's behalf: the
// person in question and root, nobody else. The key file, each link and what
// a link leads to are all judged by it.
bool BelongsToThemOrRoot(const struct stat& object, uid_t person);

// Whether a symbolic link may be followed:
//
// - a link the user made, always;
// - a link the folder's owner made in their folder, where that owner is the
//   user or root;
// - a link the folder's owner made in their folder, where that owner is
//   another user, only when what it leads to belongs to them or to root:
//   they may lead the user to their own files, never into the user's. A
//   project folder of a colleague, or an archive of theirs unpacked there,
//   could otherwise hold notes.txt -> /home/user/diary.txt, and the user's
//   output beside it would show them the diary;
// - any other link, never.
//
// target is what the link leads to, nullptr where it leads nowhere (or
// could not be looked at). The kernel applies a weaker form of this rule in
// folders that everyone may write and that keep their entries (/tmp); the
// program applies this one in every folder, because a folder that a group
// may write, or one unpacked from an archive, is just as open to a planted
// link.
bool LinkMayBeFollowed(const struct stat& link, const struct stat& folder, const struct stat* target, uid_t user);

// Where a walk along a path ended.
struct WalkEnd {
    FileDescriptor object;  // an O_PATH descriptor of what the path names; closed when the walk failed
    // The folder that holds it, by the name below; also where the last name
    // is missing (error ENOENT), so that a caller may create it there.
    FileDescriptor folder;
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
