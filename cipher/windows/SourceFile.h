#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>

#include "cipher/JobResult.h"
#include "cipher/windows/WinHandle.h"

// The file a job reads, opened once: the wrong-key check and the job both
// read this one handle, so the file checked is the file transformed.
//
// It is opened so that others may still read it but neither change nor
// delete it while the job runs; a file that another program holds open for
// writing (an office suite keeps its document so) does not open, and says
// so (ERROR_SHARING_VIOLATION). Only a file is opened: a folder or a device
// fails as a file that is not there would.
//
// Windows lets only administrators and developers make symbolic links, and
// follows them for everyone alike, so there is no link rule here as there
// is on Linux.
class SourceFile {
public:
    // path: UTF-8, absolute or relative to the current folder. The open
    // does not wait for another program here (a file held open for writing
    // fails at once), so there is no wait for the stop to end; it is taken
    // for the same call as on Linux.
    static SourceFile Open(const std::string& path, const std::stop_token& stop = {});

    SourceFile() = default;

    bool IsOpen() const { return m_file.IsOpen(); }
    // Why the file is not open: JR_INPUT_OPEN_FAILED.
    JobResult Failure() const { return m_failure; }
    // The Win32 error of the call that failed last; 0 where none said why.
    int Error() const { return m_error; }

    // The size when the file was opened.
    std::uint64_t OpenedSize() const { return m_openedSize; }
    // Up to size bytes from the file's start; the count read, or -1 on an
    // error. It moves the handle's position: the job rewinds before it reads.
    std::ptrdiff_t ReadFromStart(std::uint8_t* data, std::size_t size) const;
    // The same from offset on: the tail of a format that keeps its
    // directory there.
    std::ptrdiff_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const;

    // The job's reads: from the start, each block whole or a failure (a
    // file that ends early, shrunk meanwhile, is one too).
    bool Rewind();
    bool SizeNow(std::uint64_t& size);
    bool ReadNext(std::uint8_t* data, std::size_t size);

    void Close() { m_file.Close(); }
    HANDLE Handle() const { return m_file.Get(); }

private:
    static SourceFile Failed(int error);
    bool Fail(DWORD error);

    WinHandle m_file;
    std::uint64_t m_openedSize = 0;
    JobResult m_failure = JR_INPUT_OPEN_FAILED;
    int m_error = 0;
};
