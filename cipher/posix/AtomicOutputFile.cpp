#include "cipher/posix/AtomicOutputFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "cipher/FileIo.h"
#include "cipher/FolderPart.h"

namespace {

// A short fixed name, so that a final name near the length limit still
// leaves room for it in the same folder.
constexpr std::string_view kTemporaryPrefix = ".zenfil-";
constexpr std::string_view kTemporaryPattern = ".zenfil-XXXXXX";
constexpr int kNameAttempts = 100;

std::string RandomTemporaryNameBeside(const std::string& finalName) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string name = FolderPartOf(finalName);
    name += kTemporaryPrefix;
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    return name;
}

// The rename is atomic only within one file system, hence the same folder.
FileDescriptor OpenUnnamed(const std::string& finalName) {
    return FileDescriptor(::open(FolderOf(finalName).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
}

FileDescriptor OpenNamed(const std::string& finalName, std::string& temporaryName) {
    std::string pattern = FolderPartOf(finalName);
    pattern += kTemporaryPattern;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.IsOpen()) temporaryName = name.data();
    return fd;
}

// The folder of a relative name is the current one; asking for it reads no
// file system, so it answers where the medium has gone.
std::string FullName(const std::string& name) {
    if (name.starts_with('/')) return name;
    std::vector<char> folder(4096);
    if (::getcwd(folder.data(), folder.size()) == nullptr) return name;
    return std::string(folder.data()) + "/" + name;
}

// Whether one flush of the file system puts every file's data and records
// on the disk, its cache flushed. A user-space file system is not asked to
// flush anything by it, and some others write their device's cache out
// without flushing it; there each file gets its own flush.
bool FlushOfTheFileSystemHoldsEveryFile(int fd) {
    struct statfs system {};
    if (::fstatfs(fd, &system) != 0) return false;
    switch (static_cast<unsigned long>(system.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

// A new file mostly has its private access from the start: made 0600 under
// a umask that leaves the user's bits alone, in a folder of the source's
// group. Asking for it again would cost a batch of small files two changes
// of each file's record.
bool HasPrivateAccess(const struct stat& status, const OutputAccess& access) {
    constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;
    const bool sameGroup = access.group == static_cast<gid_t>(-1) || status.st_gid == access.group;
    return (status.st_mode & kPermissionBits) == (S_IRUSR | S_IWUSR) && sameGroup;
}

}  // namespace

std::optional<AtomicOutputFile> AtomicOutputFile::Create(const std::string& finalName, const OutputAccess& access,
                                                         TemporaryKind kind, CreateFailure* failure) {
    CreateFailure ignored;
    CreateFailure& why = failure != nullptr ? *failure : ignored;
    if (kind == TemporaryKind::Unnamed) {
        FileDescriptor fd = OpenUnnamed(finalName);
        // Some network and user-space file systems refuse unnamed files.
        if (fd.IsOpen())
            return WithAccess(AtomicOutputFile(std::move(fd), kind, std::string(), finalName), access, why);
    }
    std::string temporaryName;
    FileDescriptor fd = OpenNamed(finalName, temporaryName);
    if (!fd.IsOpen()) {
        why.error = errno;
        return std::nullopt;
    }
    return WithAccess(AtomicOutputFile(std::move(fd), TemporaryKind::Named, std::move(temporaryName), finalName),
                      access, why);
}

// A file that cannot be given its access goes at once, temporary and all.
// Until Publish it is the user's alone, whatever access it will have.
std::optional<AtomicOutputFile> AtomicOutputFile::WithAccess(AtomicOutputFile file, const OutputAccess& access,
                                                             CreateFailure& why) {
    file.m_access = access;
    if (::fstat(file.m_fd.Get(), &file.m_written) != 0) {
        why.error = errno;
        return std::nullopt;
    }
    if (HasPrivateAccess(file.m_written, access)) return file;
    switch (GivePrivateAccess(file.m_fd.Get(), access)) {
    case AccessGiven::Kept:
        return file;
    case AccessGiven::WouldWiden:
        why.accessWouldWiden = true;
        return std::nullopt;
    case AccessGiven::Failed:
        break;
    }
    why.error = errno;
    return std::nullopt;
}

AtomicOutputFile::AtomicOutputFile(FileDescriptor fd, TemporaryKind kind, std::string temporaryName,
                                   std::string finalName)
    : m_fd(std::move(fd)),
      m_kind(kind),
      m_temporaryName(std::move(temporaryName)),
      m_finalName(std::move(finalName)),
      m_writeBehind(m_fd.Get()) {}

AtomicOutputFile::AtomicOutputFile(AtomicOutputFile&& other) noexcept
    : m_fd(std::move(other.m_fd)),
      m_kind(other.m_kind),
      m_temporaryName(std::exchange(other.m_temporaryName, std::string())),
      m_finalName(std::move(other.m_finalName)),
      m_writeBehind(other.m_writeBehind),
      m_access(other.m_access),
      m_written(other.m_written),
      m_error(other.m_error),
      m_writeOut(other.m_writeOut) {}

AtomicOutputFile::~AtomicOutputFile() {
    Discard();
}

std::string AtomicOutputFile::Discard() {
    m_fd.Close();
    if (m_temporaryName.empty()) return {};
    const std::string name = std::exchange(m_temporaryName, std::string());
    struct stat entry {};
    if (::lstat(name.c_str(), &entry) != 0) return errno == ENOENT ? std::string() : FullName(name);
    // By now another file may hold the name (another user who may write the
    // folder can rename entries); that one is not ours to remove. The
    // system cannot remove a name on the condition that it holds a given
    // file, so a rename between the look and the removal could still slip
    // in: the window is these two calls, not the whole job.
    if (!IsWrittenFile(entry)) return {};
    if (::unlink(name.c_str()) == 0 || errno == ENOENT) return {};
    return FullName(name);
}

bool AtomicOutputFile::Write(const std::uint8_t* data, std::size_t size) {
    if (m_error != 0) return false;
    m_writeOut = WriteOut::NotStarted;
    if (!WriteAll(m_fd.Get(), data, size)) return Fail(errno);
    if (!m_writeBehind.Wrote(size)) return Fail(m_writeBehind.Error());
    return true;
}

// An error the write-behind met is the file's, even where the fsync, which
// no longer sees it, succeeds.
bool AtomicOutputFile::Flush() {
    if (m_error != 0) return false;
    if (m_writeBehind.Error() != 0) return Fail(m_writeBehind.Error());
    if (::fsync(m_fd.Get()) != 0) return Fail(errno);
    return true;
}

// Every file's writeback is started before the flush of the file system
// waits for them all, so that the disk takes them in one pass. A write error
// of one file is that file's: its own look at the written range afterwards
// reports it, where the flush of the file system reports only that there
// was one somewhere, maybe long ago and in another program's file.
void AtomicOutputFile::FlushTogether(std::span<AtomicOutputFile* const> files) {
    if (files.empty()) return;
    if (files.size() == 1 || !FlushOfTheFileSystemHoldsEveryFile(files.front()->m_fd.Get())) {
        for (AtomicOutputFile* file : files) file->Flush();
        return;
    }
    const AtomicOutputFile* anchor = nullptr;
    for (AtomicOutputFile* file : files) {
        if (!file->StartWriteOut()) continue;
        if (anchor == nullptr) {
            anchor = file;
        } else if (file->m_written.st_dev != anchor->m_written.st_dev) {
            file->Flush();
        }
    }
    if (anchor == nullptr) return;
    const bool flushedTogether = ::syncfs(anchor->m_fd.Get()) == 0;
    for (AtomicOutputFile* file : files) {
        if (file->m_error != 0 || file->m_written.st_dev != anchor->m_written.st_dev) continue;
        if (flushedTogether) {
            file->FinishWriteOut();
        } else {
            file->Flush();
        }
    }
}

bool AtomicOutputFile::StartWriteOut() {
    if (m_error != 0) return false;
    if (m_writeBehind.Error() != 0) return Fail(m_writeBehind.Error());
    if (m_writeOut != WriteOut::NotStarted) return true;
    if (::sync_file_range(m_fd.Get(), 0, 0, SYNC_FILE_RANGE_WRITE) != 0) return Fail(errno);
    m_writeOut = WriteOut::Started;
    return true;
}

// After the flush of the file system every page is written, so this waits
// for nothing there; it reports a write error this file met on the way.
bool AtomicOutputFile::FinishWriteOut() {
    constexpr unsigned kWaitForAll = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    if (m_error != 0) return false;
    if (m_writeBehind.Error() != 0) return Fail(m_writeBehind.Error());
    if (m_writeOut == WriteOut::Finished) return true;
    if (::sync_file_range(m_fd.Get(), 0, 0, kWaitForAll) != 0) return Fail(errno);
    m_writeOut = WriteOut::Finished;
    return true;
}

// Keeps the first error; a failure without one (a write that moved no
// byte) still counts as one.
bool AtomicOutputFile::Fail(int error) {
    if (m_error == 0) m_error = error != 0 ? error : EIO;
    return false;
}

// The file was the user's alone while it was written; it gets its final
// access only now, just before anyone can find it by a name.
bool AtomicOutputFile::Publish() {
    if (m_error != 0) return false;
    switch (GiveAccess(m_fd.Get(), m_access)) {
    case AccessGiven::Kept:
        break;
    case AccessGiven::WouldWiden:
        return Fail(EPERM);
    case AccessGiven::Failed:
        return Fail(errno);
    }
    return m_kind == TemporaryKind::Unnamed ? PublishUnnamed() : PublishNamed();
}

// In a folder that others may write, the hidden name may have been given to
// another file meanwhile; that file must not get the output's name.
bool AtomicOutputFile::PublishNamed() {
    if (!m_fd.Close()) return Fail(errno);
    if (!HoldsWhatWasWritten(m_temporaryName)) {
        m_temporaryName.clear();  // not ours to remove
        return Fail(EEXIST);
    }
    if (::rename(m_temporaryName.c_str(), m_finalName.c_str()) != 0) return Fail(errno);
    m_temporaryName.clear();
    return HoldsWhatWasWritten(m_finalName) || Fail(EEXIST);
}

// Where the final name is free, the file appears under it whole in one step.
// Where it is taken (an older output, a link), the file gets a hidden name
// first and the rename replaces the old entry at once.
bool AtomicOutputFile::PublishUnnamed() {
    if (LinkAs(m_finalName)) {
        if (!HoldsWhatWasWritten(m_finalName)) return Fail(EEXIST);
        if (m_fd.Close()) return true;
        Fail(errno);
        m_temporaryName = m_finalName;  // the name was free before: it goes with the file
        return false;
    }
    if (errno != EEXIST) return Fail(errno);
    for (int attempt = 0; attempt < kNameAttempts && m_temporaryName.empty(); ++attempt) {
        const std::string name = RandomTemporaryNameBeside(m_finalName);
        if (LinkAs(name)) {
            m_temporaryName = name;
        } else if (errno != EEXIST) {
            return Fail(errno);
        }
    }
    if (m_temporaryName.empty()) return Fail(EEXIST);
    return PublishNamed();
}

// Whether the name holds the file this object wrote, and not one that took
// the name since: another user who may write the folder can rename entries.
bool AtomicOutputFile::HoldsWhatWasWritten(const std::string& name) const {
    struct stat entry {};
    return ::lstat(name.c_str(), &entry) == 0 && IsWrittenFile(entry);
}

bool AtomicOutputFile::IsWrittenFile(const struct stat& entry) const {
    return entry.st_dev == m_written.st_dev && entry.st_ino == m_written.st_ino;
}

// Linking an open unnamed file through /proc needs no privilege; the direct
// form needs one, but serves where /proc is not mounted.
bool AtomicOutputFile::LinkAs(const std::string& name) const {
    const std::string procPath = "/proc/self/fd/" + std::to_string(m_fd.Get());
    if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != ENOENT) return false;
    return ::linkat(m_fd.Get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}
