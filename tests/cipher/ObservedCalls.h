#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The calls by which the job hands its output to the disk and names it,
// seen from inside the process: this test program defines fsync,
// sync_file_range, syncfs, linkat and rename itself, so that every call of
// the job's code reaches these first and then the C library. What the disk holds after
// a crash of the system cannot be looked at without one, but whether the
// job asked for it, and in which order, can be, with no root and no special
// disk.
enum class CallKind {
    Fsync,
    SyncFileRange,
    Link,    // linkat: a name given to an open file
    Rename,  // rename: a name moved over another
    Syncfs,  // syncfs: the whole file system of fd flushed
};

struct ObservedCall {
    CallKind kind = CallKind::Fsync;
    int fd = -1;                 // Fsync, SyncFileRange and Syncfs
    std::uint64_t fileSize = 0;  // of fd, as the call began
    std::uint64_t offset = 0;    // SyncFileRange
    std::uint64_t count = 0;     // SyncFileRange; 0 means to the end of the file
    unsigned flags = 0;          // SyncFileRange
    std::string newName;         // Link and Rename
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

    std::vector<ObservedCall> Calls() const;
};
