#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cipher/windows/OutputSecurity.h"
#include "cipher/windows/WinHandle.h"

// Writes a file so that its name shows either the old content or the whole
// new content, never a mix.
//
// The bytes go to a hidden temporary file (".zenfil-" and six random
// characters) in the final name's folder, opened so that no one else may
// open it at all, and marked for deletion from the moment it exists: if the
// program is killed, or the system goes down, the file system removes it
// when the handle goes. Only Publish() takes the mark back, shows the file
// and renames it over the final name in one step (an older file there is
// replaced whole: no stale tail, and a link there is replaced, not written
// through).
//
// What this guarantees:
// - A failure, or the program ending, before Publish() returns leaves the
//   final name as it was, and no temporary behind, but where the medium
//   went away with the handle open (Discard says so).
// - Flush() puts the data on the disk (FlushFileBuffers) before Publish()
//   names it; every write and flush result is kept, and a file that lost
//   one is never named.
// - The file gets the access it was created with (see OutputSecurity).
//
// What it does not guarantee: that the rename survives a crash of the
// system, nor anything about other names (hard links) of the old file.
class AtomicOutputFile {
public:
    // nullopt when the folder takes no new file; error then says why (a
    // Win32 error code).
    static std::optional<AtomicOutputFile> Create(const std::string& finalName, const OutputSecurity& security,
                                                  int& error);

    AtomicOutputFile(AtomicOutputFile&& other) noexcept = default;
    AtomicOutputFile& operator=(AtomicOutputFile&&) = delete;
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;
    ~AtomicOutputFile();

    // The name Publish() gives, as Create was given it.
    const std::string& FinalName() const { return m_finalName; }

    // False once any write of the file failed, this one or an earlier one.
    bool Write(const std::uint8_t* data, std::size_t size);

    // The Win32 error of the first call on the file that failed; 0 while
    // none has, or where the failure had no system error.
    int Error() const { return m_error; }

    // Flush() waits until the disk holds every byte, Publish() gives the
    // file its name. On false from either the final name is unchanged.
    bool Flush();
    bool Publish();

    // Each file flushed on its own: the system has no flush of a whole
    // volume that an ordinary user may ask for.
    static void FlushTogether(std::span<AtomicOutputFile* const> files);

    // Nothing to start ahead here; false once the file has failed.
    bool StartWriteOut() const { return m_error == 0; }

    // Waits until the disk holds the data written so far, so that a caller
    // holding many files keeps what the disk still has to do for them
    // short: here that is the flush itself, which the system offers per
    // file only. False once the file has failed.
    bool FinishWriteOut() { return Flush(); }

    // Gives up the file, as the destructor does, but says what could not
    // be removed (a share or stick that went away): the temporary's full
    // name, or empty when nothing was left behind.
    std::string Discard();

private:
    AtomicOutputFile(WinHandle file, std::string temporaryName, std::string finalName);

    bool MarkForDeletion(bool deleted);
    bool ShowAndRename();
    bool Fail(DWORD error);

    WinHandle m_file;
    std::string m_temporaryName;  // empty once it has its final name
    std::string m_finalName;
    int m_error = 0;
};
