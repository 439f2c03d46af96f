#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cipher/FileDescriptor.h"
#include "cipher/OutputAccess.h"
#include "cipher/WriteBehind.h"

enum class TemporaryKind {
    // No name on disk until Publish() (O_TMPFILE): a program killed outright
    // leaves nothing. Where the file system refuses it, Named is used.
    Unnamed,
    // A hidden file beside the final name (".zenfil-" and six random
    // characters), removed on every path but a kill.
    Named,
};

// Writes a file so that its name shows either the old content or the whole
// new content, never a mix. The bytes go to a temporary file in the same
// folder (see TemporaryKind), which Flush() puts on the disk and Publish()
// under the final name; until then the final name is not touched, and an
// object destroyed without a successful Publish() leaves no temporary file.
//
// What this guarantees:
// - A failure, or the program ending, before Publish() returns leaves the
//   final name as it was: an older file there keeps its content, and no file
//   appears where there was none. With an unnamed temporary file this holds
//   even for a program killed outright; a named one is left behind then,
//   and where the file system no longer lets it go (see Discard).
// - An older, longer file leaves no stale tail: the name gets a new file.
// - A symbolic link at the final name is replaced by the file; the file it
//   points to is never written.
// - The file gets the access it was created with: the given group where the
//   user may give it, and otherwise no group permissions at all. Where the
//   file system keeps no access of the file's own, the file is made only
//   when what it shows is no wider (see GiveAccess).
// - While it is written the file is the user's alone (0600): a named
//   temporary cannot be read or held open by anyone else, even for a job
//   that is stopped. The access above is given just before the name.
// - The name is checked to hold the file that was written, before and after
//   it is given; where another file took the hidden name or the final one
//   (another user who may write the folder), Publish() fails with EEXIST.
//   Nothing is ever removed by a name that no longer holds this file.
// - Flush() puts the data on the disk (fsync) before Publish() names it,
//   so after a crash of the system the name holds the old or the complete
//   new content, not an empty or torn file. Writes keep pace with the disk
//   (see WriteBehind), so that the flush at the end is short and no write
//   leaves more than a fraction of a second of the disk's work waiting.
//
// What it does not guarantee:
// - That the rename itself survives a crash of the system: the folder is
//   not flushed, so after a power loss the name may still show the old file
//   (or none). The source of a job is never at risk either way.
// - Anything about other names of the old file: hard links keep the old
//   content, and the new file gets a new owner (the running user).
// - Protection against another process writing the same folder at the same
//   moment: the last rename wins, and between the look at a name and its
//   removal (two calls) another rename could still slip in.
class AtomicOutputFile {
public:
    // Why Create made no file.
    struct CreateFailure {
        int error = 0;                  // errno of the call that failed
        bool accessWouldWiden = false;  // the file system would let more people at the file
    };

    // nullopt when the folder takes no new file; failure, where given, then
    // says why.
    static std::optional<AtomicOutputFile> Create(const std::string& finalName, const OutputAccess& access,
                                                  TemporaryKind kind = TemporaryKind::Unnamed,
                                                  CreateFailure* failure = nullptr);

    AtomicOutputFile(AtomicOutputFile&& other) noexcept;
    AtomicOutputFile& operator=(AtomicOutputFile&&) = delete;
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;
    ~AtomicOutputFile();

    TemporaryKind Kind() const { return m_kind; }

    // The name Publish() gives, as Create was given it.
    const std::string& FinalName() const { return m_finalName; }

    // False once any write of the file failed, this one or an earlier one,
    // including those the disk reported later (see WriteBehind): a file
    // that lost a write is never flushed or named.
    bool Write(const std::uint8_t* data, std::size_t size);

    // The errno of the first call on the file that failed; 0 while none
    // has, or where the failure had no system error.
    int Error() const { return m_error; }

    // Two steps, for a caller that may still change its mind between them:
    // Flush() waits until the disk holds every byte, Publish() closes the
    // file and gives it the final name. On false from either the final name
    // is unchanged; an object destroyed after Flush() alone leaves nothing,
    // as one never flushed does.
    bool Flush();
    bool Publish();

    // Flush() for several files at once, for a caller that names them only
    // afterwards: one flush of the whole file system (syncfs) commits them
    // all, where a flush of each would wait for a commit of its own, and a
    // write error of one file still fails that file alone. Where the file
    // system does not promise that (user-space, network and some others),
    // each file is flushed on its own, as Flush() does, and so is a file on
    // another file system than the first. Each file's Error() then says
    // whether it may be published.
    //
    // A flush of the file system that fails says only that some write of
    // that file system failed since the first file was made, perhaps one of
    // another program's files: it decides nothing about these, and each is
    // then flushed on its own, so that only a file whose own flush fails
    // fails.
    static void FlushTogether(std::span<AtomicOutputFile* const> files);

    // Starts putting the data written so far on the disk and returns at
    // once, so that the disk works while the caller goes on; a flush must
    // still follow before the name. False once the file has failed.
    bool StartWriteOut();

    // Waits until the disk holds the data written so far (not yet the
    // file's records: a flush must still follow before the name), so that
    // a caller holding many files can keep what the disk still has to do
    // for them short. False once the file has failed, this wait's write
    // error included.
    bool FinishWriteOut();

    // Gives up the file: closes it and removes its temporary name, as the
    // destructor does, but says what could not be removed (a share or stick
    // that went away): the temporary's full name, or empty when nothing was
    // left behind.
    std::string Discard();

private:
    AtomicOutputFile(FileDescriptor fd, TemporaryKind kind, std::string temporaryName, std::string finalName);

    static std::optional<AtomicOutputFile> WithAccess(AtomicOutputFile file, const OutputAccess& access,
                                                      CreateFailure& why);

    bool PublishUnnamed();
    bool PublishNamed();
    bool LinkAs(const std::string& name) const;
    bool HoldsWhatWasWritten(const std::string& name) const;
    bool IsWrittenFile(const struct stat& entry) const;
    bool Fail(int error);

    FileDescriptor m_fd;
    TemporaryKind m_kind;
    std::string m_temporaryName;  // the name to remove; empty once renamed or for an unlinked file
    std::string m_finalName;
    WriteBehind m_writeBehind;
    OutputAccess m_access;     // given just before the name
    struct stat m_written {};  // which file this is, to know it again under a name
    int m_error = 0;
    // How far the data written so far went towards the disk, so that a
    // batch asks each file for its write-out once.
    enum class WriteOut {
        NotStarted,
        Started,
        Finished
    } m_writeOut = WriteOut::NotStarted;
};
