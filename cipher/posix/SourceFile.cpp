#include "cipher/posix/SourceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "cipher/FileIo.h"
#include "cipher/FolderPart.h"
#include "cipher/LinkRuleWalk.h"
#include "cipher/SourceReads.h"
#include "cipher/StoppableOpen.h"

namespace {

bool IsSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The walk holds the file without the right to read it; opening it again
// through /proc reads exactly that file, whatever its name names by now,
// and waits as a reader should: a file under a lease (a share's oplock, an
// NFS server's delegation) is opened once its holder has let go, or not at
// all when a stop comes first. Without
// /proc the name is opened once more, without following a link and without
// waiting (it may name a pipe by now), and must still hold the same file.
FileDescriptor OpenForReading(const WalkEnd& end, const std::stop_token& stop) {
    constexpr int kReading = O_RDONLY | O_NOCTTY | O_CLOEXEC;
    const std::string held = "/proc/self/fd/" + std::to_string(end.object.Get());
    FileDescriptor reading = OpenUnlessStopped(held.c_str(), kReading, stop);
    if (reading.IsOpen() || errno != ENOENT) return reading;
    reading = FileDescriptor(::openat(end.folder.Get(), end.name.c_str(), kReading | O_NOFOLLOW | O_NONBLOCK));
    if (reading.IsOpen()) ::fcntl(reading.Get(), F_SETFL, O_RDONLY);
    return reading;
}

}  // namespace

SourceFile SourceFile::Failed(JobResult failure, int error) {
    SourceFile source;
    source.m_failure = failure;
    source.m_error = error;
    return source;
}

SourceFile SourceFile::Open(const std::string& path, const std::stop_token& stop) {
    const std::string name = NamePartOf(path);
    if (name.empty()) return Failed(JR_INPUT_OPEN_FAILED, path.empty() ? ENOENT : EISDIR);
    // Links in the folder's own path are the user's way there; only the
    // name itself may lead elsewhere without the user seeing it.
    const FileDescriptor folder(::open(FolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) return Failed(JR_INPUT_OPEN_FAILED, errno);

    const WalkEnd end = WalkUnderLinkRule(folder.Get(), name);
    if (end.linkRefused) return Failed(JR_LINK_REFUSED, 0);
    if (!end.object.IsOpen()) return Failed(JR_INPUT_OPEN_FAILED, end.error);
    struct stat held {};
    if (::fstat(end.object.Get(), &held) != 0) return Failed(JR_INPUT_OPEN_FAILED, errno);
    // Only a regular file has a size to transform.
    if (!S_ISREG(held.st_mode)) return Failed(JR_INPUT_OPEN_FAILED, 0);

    SourceFile source;
    source.m_fd = OpenForReading(end, stop);
    if (!source.m_fd.IsOpen()) return Failed(stop.stop_requested() ? JR_STOPPED : JR_INPUT_OPEN_FAILED, errno);
    if (::fstat(source.m_fd.Get(), &source.m_status) != 0) return Failed(JR_INPUT_OPEN_FAILED, errno);
    if (!IsSameFile(source.m_status, held)) return Failed(JR_INPUT_OPEN_FAILED, 0);
    source.m_failure = JR_DONE;
    ::posix_fadvise(source.m_fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return source;
}

bool SourceFile::Fail(int error) {
    m_error = error;
    return false;
}

std::ptrdiff_t SourceFile::ReadFromStart(std::uint8_t* data, std::size_t size) const {
    return ::ReadFromStart(m_fd.Get(), data, size);
}

std::ptrdiff_t SourceFile::ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const {
    return ::ReadAt(m_fd.Get(), offset, data, size);
}

bool SourceFile::Rewind() {
    if (::lseek(m_fd.Get(), 0, SEEK_SET) != 0) return Fail(errno);
    m_readRun = PrepareSourceReads(m_fd.Get());
    return true;
}

bool SourceFile::SizeNow(std::uint64_t& size) {
    struct stat status {};
    if (::fstat(m_fd.Get(), &status) != 0) return Fail(errno);
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool SourceFile::ReadNext(std::uint8_t* data, std::size_t size) {
    return ReadExactly(m_fd.Get(), data, size, m_readRun) || Fail(errno);
}
