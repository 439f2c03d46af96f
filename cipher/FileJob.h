#pragma once

#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "SourceFile.h"  // cipher/posix or cipher/windows
#include "cipher/CipherJob.h"
#include "cipher/CipherKey.h"
#include "cipher/JobObserver.h"
#include "cipher/JobOutcome.h"

// The file jobs: one file enciphered or deciphered whole, the output beside
// it under a prefixed name.
//
// Checks, in this order, the first failure deciding the outcome and nothing
// after it tried: the key has at least 3 characters (JR_KEY_TOO_SHORT); it
// converts to Windows-1250 (JR_KEY_INVALID); when deciphering, the name
// begins with "koD_", byte for byte (JR_NO_PREFIX); the source opens as a
// regular file (JR_INPUT_OPEN_FAILED) through no link that another user
// made (JR_LINK_REFUSED, see SourceFile); the output's folder has room for
// it (JR_OUTPUT_OPEN_FAILED with a Refusal, see below); the output may be
// written (JR_OUTPUT_OPEN_FAILED). Then OnJobStarted, with both files open,
// and the transform in blocks of FileJobBlockSize with the progress of each
// block reported as runs of equal positions, floor(i * 101 / N) for byte i
// of N.
//
// The output is written as an AtomicOutputFile (see its header for exactly
// what that guarantees): a temporary file in the output's folder, flushed to
// the disk and renamed over the output name only when every byte is written.
// So every outcome but JR_DONE leaves the disk as it was: no new file, an
// older output untouched, no temporary file. The one exception is a named
// temporary that the file system no longer lets go (a share or stick gone
// mid-job): the outcome names it (JobOutcome::leftBehind). A crash of the program mid-job
// leaves no partial output under the name, and nothing at all where the
// file system takes unnamed files; after a crash of the system the name
// holds the old or the complete new content, though the rename itself may
// be lost.
//
// A file of more than one block is read (and half transformed) on the
// calling thread while a second thread transforms the rest and writes, so
// the two overlap; the observer is still called on the calling thread only,
// in byte order. No thread outlives the call. Where the system starts no
// second thread (the user's process limit), the calling thread does the
// whole job. A file size limit fails the
// write (JR_IO_FAILED) instead of ending the program with SIGXFSZ.
//
// What the output's folder cannot take is refused before the first byte,
// with JR_OUTPUT_OPEN_FAILED and the figures (see OutputRoom): a name longer
// than its file system takes, a file larger than it holds, a file larger
// than the space free there. Where the system cannot tell, the job goes on.
//
// The output is refused (JR_OUTPUT_OPEN_FAILED, nothing written) when an
// existing file at its name may not be written, when its folder takes no new
// file, and when its name leads to the source itself (a hard or symbolic
// link). A symbolic link to any other file is replaced, not written through.
// The output gets the source's permission bits less the user's umask, and
// no write bits for group or others where the source is another user's
// (see OutputAccessFor), and the source's group; where the user may not
// give it that group, it gets no group permissions. It has these bits only
// from just before its name: while written it is the user's alone. Where
// the file system keeps no group or bits of a file's own, the job goes on
// only when what it shows for the new file lets nobody in whom the source
// keeps out, and is refused otherwise (Refusal::WiderAccess). The key is
// never written anywhere.
//
// A read or write that fails once both files are open (no space, file size
// limit, I/O error, a source that shrinks meanwhile) gives JR_IO_FAILED; so
// does a write error the disk reports later, at any wait or the flush.
// Sizes are 64-bit throughout.
//
// The outcome carries, besides its JobResult, the errno of the call that
// failed where there was one (see JobOutcome), so that the user can be told
// why.
//
// The output is written at the pace of the disk: no more than a fraction of
// a second of the disk's work is left unwritten at any time (see
// WriteBehind), so the progress follows what reaches the disk, on a slow
// one too, and the flush at the end is short.
//
// A stop requested through the token while the job runs ends it with
// JR_STOPPED within about a window of the disk's work, whether the job is
// reading, waiting for the disk or flushing at the end, leaving the disk as
// every failure does. A stop requested before the output has its name wins;
// once it has, the job has succeeded. A stop requested before the call
// changes nothing: the checks still decide.

inline constexpr std::string_view EncryptPrefix = "koD_";
inline constexpr std::string_view DecryptPrefix = "DekoD_";

// Large enough that handing a block from the reading to the writing thread
// costs little; small enough that the few blocks in flight stay in the
// processor's second-level cache between their read and their write.
inline constexpr std::size_t FileJobBlockSize = std::size_t{1} << 19;

// key: the typed text in UTF-8; its length is counted in characters.
// pathName: the source by its full (or relative) path.
// fileName: the source's bare name; the output "koD_" + fileName is created
// in the current folder.
JobOutcome RunEncryptJob(const std::string& key, const std::string& pathName, const std::string& fileName,
                         IJobObserver& observer, std::stop_token stop = {});

// fileName: the bare name of the enciphered file, which is read from the
// current folder; the output "DekoD_" + fileName goes beside it.
JobOutcome RunDecryptJob(const std::string& key, const std::string& fileName, IJobObserver& observer,
                         std::stop_token stop = {});

// The same jobs on a source the caller has opened already (SourceFile::Open
// of pathName, or of fileName when deciphering), so that whatever the caller
// read of it first (the wrong-key check) is what the job transforms. A
// source that did not open gives its failure in the job's order of checks.
JobOutcome RunEncryptJob(const std::string& key, SourceFile& source, const std::string& fileName,
                         IJobObserver& observer, std::stop_token stop = {});
JobOutcome RunDecryptJob(const std::string& key, SourceFile& source, const std::string& fileName,
                         IJobObserver& observer, std::stop_token stop = {});

// The same jobs up to an output that holds every byte but is neither flushed
// nor named (see UnflushedOutput), for a batch that flushes several outputs
// at once. Every check and outcome before that point is the job's; after
// it, the caller flushes, looks for a stop and publishes, and an output it
// drops leaves nothing.
UnflushedOutput RunEncryptJobUnflushed(const std::string& key, SourceFile& source, const std::string& fileName,
                                       IJobObserver& observer, std::stop_token stop = {});
UnflushedOutput RunDecryptJobUnflushed(const std::string& key, SourceFile& source, const std::string& fileName,
                                       IJobObserver& observer, std::stop_token stop = {});

// The cipher key a job makes of the typed text; nullopt where the job would
// refuse it (JR_KEY_TOO_SHORT, JR_KEY_INVALID).
std::optional<CipherKey> KeyTheJobTakes(const std::string& key);
