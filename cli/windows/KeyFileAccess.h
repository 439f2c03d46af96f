#pragma once

#include <windows.h>

#include <optional>

#include "lang/CliTextTable.h"

// Why a key file on a disk would let someone else read the key or put in
// their own, by its access list; nullopt when it is private. The user, the
// system (SYSTEM) and the machine's administrators may hold it: those can
// read every file anyway. Its owner must be one of them, and no entry may
// allow anyone else to read it, change it or change who may. A file without
// an access list is open to everyone. An access list that cannot be read
// makes the file unreadable.
std::optional<CliTextSlot> WhyKeyFileNotPrivate(HANDLE file);
