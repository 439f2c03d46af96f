/*
 * Opens the job's input once and offers two kinds of read over that one handle. The positioned
 * reads return a count that falls short at the file's end. The job's sequential reads either
 * succeed whole or record a Win32 error through Fail. Open refuses empty names, folders and
 * anything that is not a disk file, and only a successful open sets m_failure to JR_DONE. Each
 * ReadFile asks for at most kLargestRead bytes.
 */
#include "cipher/windows/SourceFile.h"

#include <algorithm>
#include <utility>

#include "cipher/windows/WideText.h"

namespace {

// One ReadFile moves at most 4 GiB less a byte.
constexpr std::size_t kLargestRead = std::size_t{1} << 30;

// Example: asking for 3 GiB gives 1 GiB for this call and the callers loop for the rest, so the
// cast to DWORD never truncates.
DWORD ReadSize(std::size_t size) {
    return static_cast<DWORD>(std::min(size, kLargestRead));
}

// Loops until all size bytes arrive from the handle's current position. error stays 0 when the
// file ended first, so a caller can tell a short file from a failed call.
bool ReadWhole(HANDLE file, std::uint8_t* data, std::size_t size, DWORD& error) {
    while (size > 0) {
        DWORD moved = 0;
        if (!::ReadFile(file, data, ReadSize(size), &moved, nullptr)) {
            error = ::GetLastError();
            return false;
        }
        if (moved == 0) {
            error = 0;  // the file ended early: shrunk meanwhile
            return false;
        }
        data += moved;
        size -= moved;
    }
    return true;
}

}  // namespace

// A default SourceFile already has m_failure at JR_INPUT_OPEN_FAILED, so only m_error needs
// setting.
SourceFile SourceFile::Failed(int error) {
    SourceFile source;
    source.m_error = error;
    return source;
}

bool SourceFile::Fail(DWORD error) {
    m_error = static_cast<int>(error);
    return false;
}

SourceFile SourceFile::Open(const std::string& path, const std::stop_token&) {
    if (path.empty()) return Failed(ERROR_FILE_NOT_FOUND);
    const std::wstring name = FullWidePath(path);
    if (name.empty()) return Failed(static_cast<int>(ERROR_INVALID_NAME));
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Failed(ERROR_DIRECTORY);
    }
    SourceFile source;
    source.m_file = WinHandle(::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!source.m_file.IsOpen()) return Failed(static_cast<int>(::GetLastError()));
    // A pipe or device fails with error 0. The handle opened for it closes when source is
    // destroyed, since a fresh object is returned.
    if (::GetFileType(source.m_file.Get()) != FILE_TYPE_DISK) return Failed(0);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(source.m_file.Get(), &size)) return Failed(static_cast<int>(::GetLastError()));
    source.m_openedSize = static_cast<std::uint64_t>(size.QuadPart);
    source.m_failure = JR_DONE;
    return source;
}

std::ptrdiff_t SourceFile::ReadFromStart(std::uint8_t* data, std::size_t size) const {
    return ReadAt(0, data, size);
}

std::ptrdiff_t SourceFile::ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at{};
        const std::uint64_t where = offset + done;
        // Example: where 0x100000010 puts 0x10 in Offset and 1 in OffsetHigh.
        at.Offset = static_cast<DWORD>(where);
        at.OffsetHigh = static_cast<DWORD>(where >> 32);
        DWORD moved = 0;
        if (!::ReadFile(m_file.Get(), data + done, ReadSize(size - done), &moved, &at)) {
            // Reaching the end mid-loop is not an error: the bytes read so far are returned, which
            // may be fewer than size.
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return -1;
        }
        if (moved == 0) break;
        done += moved;
    }
    return static_cast<std::ptrdiff_t>(done);
}

bool SourceFile::Rewind() {
    LARGE_INTEGER start{};
    // Fail always returns false, so the result is false exactly when the seek failed, and m_error
    // is set.
    return ::SetFilePointerEx(m_file.Get(), start, nullptr, FILE_BEGIN) || Fail(::GetLastError());
}

bool SourceFile::SizeNow(std::uint64_t& size) {
    LARGE_INTEGER now{};
    if (!::GetFileSizeEx(m_file.Get(), &now)) return Fail(::GetLastError());
    size = static_cast<std::uint64_t>(now.QuadPart);
    return true;
}

bool SourceFile::ReadNext(std::uint8_t* data, std::size_t size) {
    DWORD error = 0;
    return ReadWhole(m_file.Get(), data, size, error) || Fail(error);
}
