#pragma once

// What a file manager hands over when a file is dragged out of it is an
// address, not a path: file:// for the machine's own files, smb://, sftp://,
// dav://, mtp:// and the like for a share or a device it has mounted.
// GVfs's FUSE bridge gives the files of such mounts paths under
// /run/user/UID/gvfs, which every program can open; GIO knows them.

#include <optional>
#include <string>

// The path that opens the file at this address (URI, percent-encoded as
// dropped), or nothing where it has none: a scheme nothing on this machine
// mounts, a share that is not mounted, no GVfs or no session bus to ask.
// Asks GVfs over the session bus for addresses of other schemes than file.
std::optional<std::string> LocalPathOf(const std::string& address);
