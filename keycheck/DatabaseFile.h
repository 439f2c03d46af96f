#pragma once

#include <optional>
#include <string>

// One file of the shared-mime-info database, read whole; nullopt where it is
// missing, cannot be read, or is no regular file. The user's data folder may
// hold anything under the database's names: a named pipe at mime/globs2
// would hold the key check (and a stop with it) until someone wrote into it,
// so the file is opened without waiting and only a regular file is read.
std::optional<std::string> ReadDatabaseFile(const std::string& path);
