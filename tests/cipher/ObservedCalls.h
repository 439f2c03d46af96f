#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The calls by which the job hands its output to the disk and names it,
// seen from inside the process: this test program defines write, fsync,
// sync_file_range, syncfs, linkat and rename itself, so that every call of
// the job's code reaches these first and then the C library. What the disk
// holds after a crash of the system cannot be looked at without one, but
// whether the job asked for it, and in which order, can be, with no root
// and no special disk; and a call can be made to fail as a disk would.
enum class CallKind {
    Write,
    Fsync,
    SyncFileRange,
    Link,    // linkat: a name given to an open file
    Rename,  // rename: a name moved over another
    Syncfs,  // syncfs: the whole file system of fd flushed
};

// Which file a call concerns, so that the calls of one output can be
// followed across its descriptor, its hidden name and its final one.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

struct ObservedCall {
    CallKind kind = CallKind::Fsync;
    int fd = -1;                 // Write, Fsync, SyncFileRange and Syncfs
    FileId file;                 // of fd, or the file Link and Rename name
    std::uint64_t fileSize = 0;  // of that file, as the call began
    std::uint64_t offset = 0;    // SyncFileRange
    std::uint64_t count = 0;     // SyncFileRange; 0 means to the end of the file
    unsigned flags = 0;          // SyncFileRange
    std::string newName;         // Link and Rename
    bool succeeded = false;      // as the call returned
};

// While one is alive, the calls of every thread of the process are recorded
// in order, and beforeCall runs on the calling thread just before each one
// goes on to the system (to look at the folder, or to ask for a stop at
// that moment).
class CallRecorder {
public:
    explicit CallRecorder(std::function<void(const ObservedCall&)> beforeCall = {});
    ~CallRecorder();
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    // The next call of this kind fails with error, without reaching the
    // system, as a disk that lost a write or a folder gone bad would answer.
    void FailNext(CallKind kind, int error);

    std::vector<ObservedCall> Calls() const;
};

// The final names (not the hidden ".zenfil-" ones) given to a file that no
// successful flush covered at that moment: an fsync of that file, or a
// syncfs of its file system, after its last write.
std::vector<std::string> NamedWithoutAFlush(const std::vector<ObservedCall>& calls);
