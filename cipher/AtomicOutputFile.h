#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "cipher/FileDescriptor.h"

// Writes a file so that its name shows either the old content or the whole
// new content, never a mix. The bytes go to a temporary file in the same
// folder (".zenfil-" and six random characters), which Commit() renames over
// the final name; until then the final name is not touched, and an object
// destroyed without a successful Commit() removes its temporary file.
//
// What this guarantees:
// - A failure, or the program ending, before Commit() returns leaves the
//   final name as it was: an older file there keeps its content, and no file
//   appears where there was none. (A program killed outright leaves its
//   temporary file behind, hidden, but never a partial file under the name.)
// - An older, longer file leaves no stale tail: the name gets a new file.
// - A symbolic link at the final name is replaced by the file; the file it
//   points to is never written.
// - Commit() flushes the data to the disk (fsync) before the rename, so
//   after a crash of the system the name holds the old or the complete new
//   content, not an empty or torn file.
//
// What it does not guarantee:
// - That the rename itself survives a crash of the system: the folder is
//   not flushed, so after a power loss the name may still show the old file
//   (or none). The source of a job is never at risk either way.
// - Anything about other names of the old file: hard links keep the old
//   content, and the new file gets a new owner (the running user) and the
//   permission bits it was created with, not the old file's.
// - Protection against another process writing the same folder at the same
//   moment: the last rename wins.
class AtomicOutputFile {
public:
    // Creates the temporary file with the given permission bits; nullopt when
    // the folder takes no new file.
    static std::optional<AtomicOutputFile> Create(const std::string& finalName, mode_t permissions);

    AtomicOutputFile(AtomicOutputFile&& other) noexcept;
    AtomicOutputFile& operator=(AtomicOutputFile&&) = delete;
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;
    ~AtomicOutputFile();

    bool Write(const std::uint8_t* data, std::size_t size);

    // Flushes, closes and renames over the final name. On false the final
    // name is unchanged and the temporary file is removed.
    bool Commit();

private:
    AtomicOutputFile(FileDescriptor fd, std::string temporaryName, std::string finalName);

    FileDescriptor m_fd;
    std::string m_temporaryName;  // empty once renamed or handed over
    std::string m_finalName;
};
