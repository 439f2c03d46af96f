#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>

#include "cipher/FileDescriptor.h"
#include "cipher/JobResult.h"

// The file a job reads, opened once: the wrong-key check and the job both
// read this one descriptor, so the file checked is the file transformed,
// whatever happens to its name meanwhile.
//
// The name is opened relative to its folder without following a link, and
// its type is taken from that open, before the file is opened for reading:
// a device, a pipe or a folder is never opened for reading at all (so a
// terminal cannot become the program's controlling one, and a pipe cannot
// hold the job).
//
// A symbolic link is followed only where the user or the owner of the folder
// that holds it made it, link by link along its whole way, in every folder.
// In a folder that others may write (a shared project folder, /tmp) a link
// that another user planted could otherwise send the content of a private
// file to an output that the same user may read. Such a link is refused
// with JR_LINK_REFUSED.
//
// A regular file is opened for reading without O_NONBLOCK, so a file held
// under a lease (a file server's oplock or delegation) is read once the
// lease is given back, instead of failing at once; a stop requested through
// the token ends that wait (JR_STOPPED), so a stop is heard while the file
// is opened too.
class SourceFile {
public:
    // path: absolute, or relative to the current folder.
    static SourceFile Open(const std::string& path, const std::stop_token& stop = {});

    SourceFile() = default;

    bool IsOpen() const { return m_fd.IsOpen(); }
    int Get() const { return m_fd.Get(); }
    // The status taken on the open descriptor; meaningful only while open.
    const struct stat& Status() const { return m_status; }
    // The size the file had when it was opened.
    std::uint64_t OpenedSize() const { return m_status.st_size > 0 ? static_cast<std::uint64_t>(m_status.st_size) : 0; }
    // Up to size bytes from the file's start, its offset left where it was;
    // the count read, or -1 on an error.
    std::ptrdiff_t ReadFromStart(std::uint8_t* data, std::size_t size) const;
    // The same from offset on: the tail of a format that keeps its
    // directory there.
    std::ptrdiff_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const;

    // The job's reads: from the start, each block whole or a failure (a
    // file that ends early, shrunk meanwhile, is one too, with Error() 0).
    bool Rewind();
    bool SizeNow(std::uint64_t& size);
    bool ReadNext(std::uint8_t* data, std::size_t size);

    // Why the file is not open: JR_INPUT_OPEN_FAILED, JR_LINK_REFUSED, or
    // JR_STOPPED when a stop ended the wait for it.
    JobResult Failure() const { return m_failure; }
    // The errno of the call that failed last; 0 where none said why (a
    // link refused, a file that is no regular file, one that ended early).
    int Error() const { return m_error; }

    void Close() { m_fd.Close(); }

private:
    static SourceFile Failed(JobResult failure, int error);
    bool Fail(int error);

    FileDescriptor m_fd;
    struct stat m_status {};
    JobResult m_failure = JR_INPUT_OPEN_FAILED;
    int m_error = 0;
    std::size_t m_readRun = SIZE_MAX;  // see SourceReads
};
