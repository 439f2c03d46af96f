/*
 * Creates the temporary file beside the final name, writes through its descriptor, and on Commit
 * flushes, closes and renames it over the final name. While the temporary name is non-empty, the
 * destructor unlinks that file. Commit and the move constructor empty the name once removing the
 * file is no longer this object's job.
 */
#include "cipher/AtomicOutputFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "cipher/FileIo.h"
#include "cipher/FolderPart.h"

namespace {

// A short fixed name, so that a final name near the length limit still
// leaves room for it in the same folder.
constexpr const char kTemporaryPattern[] = ".zenfil-XXXXXX";

// The rename is atomic only within one file system, hence the same folder.
std::string TemporaryPatternBeside(const std::string& finalName) {
    return FolderPartOf(finalName) + kTemporaryPattern;
}

}  // namespace

std::optional<AtomicOutputFile> AtomicOutputFile::Create(const std::string& finalName, mode_t permissions) {
    const std::string pattern = TemporaryPatternBeside(finalName);
    // mkostemp overwrites the six X characters in place, so the pattern is copied into a writable
    // buffer with its terminating zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (!fd.IsOpen()) return std::nullopt;
    AtomicOutputFile file(std::move(fd), name.data(), finalName);
    // mkostemp creates the file as 0600, and fchmod sets the bits asked for. On failure, the
    // returned nullopt destroys file, whose destructor removes the temporary.
    if (::fchmod(file.m_fd.Get(), permissions) != 0) return std::nullopt;
    return file;
}

AtomicOutputFile::AtomicOutputFile(FileDescriptor fd, std::string temporaryName, std::string finalName)
    : m_fd(std::move(fd)), m_temporaryName(std::move(temporaryName)), m_finalName(std::move(finalName)) {}

AtomicOutputFile::AtomicOutputFile(AtomicOutputFile&& other) noexcept
    : m_fd(std::move(other.m_fd)),
      m_temporaryName(std::exchange(other.m_temporaryName, std::string())),
      m_finalName(std::move(other.m_finalName)) {}

AtomicOutputFile::~AtomicOutputFile() {
    m_fd.Close();
    if (!m_temporaryName.empty()) ::unlink(m_temporaryName.c_str());
}

bool AtomicOutputFile::Write(const std::uint8_t* data, std::size_t size) {
    return WriteAll(m_fd.Get(), data, size);
}

bool AtomicOutputFile::Commit() {
    if (::fsync(m_fd.Get()) != 0) return false;
    if (!m_fd.Close()) return false;
    if (::rename(m_temporaryName.c_str(), m_finalName.c_str()) != 0) return false;
    m_temporaryName.clear();
    return true;
}
