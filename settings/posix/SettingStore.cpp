#include "settings/posix/SettingStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cipher/FileDescriptor.h"
#include "cipher/LinkRuleWalk.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kValueFileName = "value";
constexpr mode_t kFolderMode = 0700;  // the setting is the user's own business

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::vector<std::string_view> SplitKeyPath(std::string_view keyPath) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = keyPath.find('\\', start);
        parts.push_back(keyPath.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// A component that could climb out of the store or name no folder at all.
bool IsUnsafeComponent(std::string_view part) {
    return part.empty() || part == "." || part == ".." || part.find('/') != std::string_view::npos ||
           part.find('\0') != std::string_view::npos;
}

int OpenFolderForReading(const fs::path& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool IsFolder(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates each missing folder from the top down; a file in the way fails.
bool EnsureFolder(const fs::path& folder) {
    fs::path current;
    for (const auto& part : folder) {
        current /= part;
        struct stat info {};
        if (::stat(current.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return false;
            continue;
        }
        if (errno != ENOENT) return false;
        // Another instance may create it between the look and the mkdir.
        if (::mkdir(current.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
    }
    return IsFolder(folder);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Reads at most limit bytes; stops early at the end of the file.
std::optional<std::size_t> ReadUpTo(int fd, std::uint8_t* into, std::size_t limit) {
    std::size_t total = 0;
    while (total < limit) {
        const ssize_t got = ::read(fd, into + total, limit - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

// A fresh hidden name in the folder, taken with O_EXCL as mkstemp takes
// one; an invalid descriptor where none could be made.
FileDescriptor CreateTemporaryIn(int folder, std::string& name) {
    constexpr int kAttempts = 64;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::uint64_t random = 0;
        if (::getrandom(&random, sizeof random, 0) != sizeof random) return FileDescriptor();
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random));
        name = std::string(".value.") + suffix;
        FileDescriptor temp(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (temp.IsOpen() || errno != EEXIST) return temp;
    }
    return FileDescriptor();
}

// Where a write of the value lands: the value file itself, or where the
// link in its place leads (dotfile managers link it into a folder of their
// own), so that the link stays a link and the file it names is the one that
// changes. Every link on the way is followed under the program's rule for
// links, the one its jobs follow: a link into /tmp whose name another user
// claimed after a reboot is not followed into their choice of file. nullopt
// for a link refused, links in a circle, or a folder missing on the way.
std::optional<WalkEnd> WhereValueLands(const fs::path& folder) {
    WalkEnd end = WalkUnderLinkRule(AT_FDCWD, (folder / kValueFileName).string());
    if (end.linkRefused || !end.folder.IsOpen()) return std::nullopt;
    return end;
}

// The temporary lies beside the file it replaces, so that the rename stays
// within one file system and one folder; both are named relative to the
// folder the walk holds, so no link can move them elsewhere meanwhile. A
// file that is there keeps its permission bits; a new one is the user's
// alone.
bool WriteFileAtomically(const fs::path& folder, std::string_view text) {
    const std::optional<WalkEnd> lands = WhereValueLands(folder);
    if (!lands) return false;
    struct stat existing {};
    const bool exists = lands->object.IsOpen();
    if (exists && ::fstat(lands->object.Get(), &existing) != 0) return false;
    // A link to a device or a folder is not a setting to replace.
    if (exists && !S_ISREG(existing.st_mode)) return false;
    const int into = lands->folder.Get();
    std::string tempName;
    FileDescriptor temp = CreateTemporaryIn(into, tempName);
    if (!temp.IsOpen()) return false;
    const bool modeKept = !exists || ::fchmod(temp.Get(), existing.st_mode & 07777) == 0;
    const bool written = modeKept && WriteAll(temp.Get(), text) && ::fsync(temp.Get()) == 0;
    const bool closed = temp.Close();
    if (written && closed && ::renameat(into, tempName.c_str(), into, lands->name.c_str()) == 0) {
        return true;
    }
    ::unlinkat(into, tempName.c_str(), 0);
    return false;
}

}  // namespace

SettingKey::SettingKey(SettingKey&& other) noexcept : m_folderFd(std::exchange(other.m_folderFd, -1)) {}

SettingKey& SettingKey::operator=(SettingKey&& other) noexcept {
    if (this != &other) {
        Close();
        m_folderFd = std::exchange(other.m_folderFd, -1);
    }
    return *this;
}

SettingKey::~SettingKey() {
    Close();
}

void SettingKey::Close() {
    if (m_folderFd >= 0) ::close(std::exchange(m_folderFd, -1));
}

SettingStore::SettingStore(fs::path root) : m_root(std::move(root)) {}

fs::path SettingStore::DefaultRoot() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) {
        const fs::path configHome(xdg);
        if (configHome.is_absolute()) return configHome;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr) return {};
    const fs::path homePath(home);
    if (!homePath.is_absolute()) return {};
    return homePath / ".config";
}

std::optional<fs::path> SettingStore::FolderOf(std::string_view keyPath) const {
    // A relative root would put the setting wherever the program happens to
    // be started from.
    if (!m_root.is_absolute()) return std::nullopt;
    std::vector<std::string_view> parts = SplitKeyPath(keyPath);
    if (parts.size() > 1 && LowerCase(parts.front()) == "software") {
        parts.erase(parts.begin());
    }
    fs::path folder = m_root;
    for (const auto part : parts) {
        if (IsUnsafeComponent(part)) return std::nullopt;
        folder /= LowerCase(part);
    }
    return folder;
}

std::optional<SettingKey> SettingStore::OpenKey(std::string_view keyPath) const {
    const auto folder = FolderOf(keyPath);
    if (!folder) return std::nullopt;
    const int fd = OpenFolderForReading(*folder);
    if (fd < 0) return std::nullopt;
    return SettingKey(fd);
}

std::optional<SettingKey> SettingStore::CreateKey(std::string_view keyPath) const {
    const auto folder = FolderOf(keyPath);
    if (!folder || !EnsureFolder(*folder)) return std::nullopt;
    const int fd = OpenFolderForReading(*folder);
    if (fd < 0) return std::nullopt;
    return SettingKey(fd);
}

bool SettingStore::SetValue(std::string_view keyPath, std::string_view text) const {
    const auto folder = FolderOf(keyPath);
    if (!folder || !EnsureFolder(*folder)) return false;
    return WriteFileAtomically(*folder, text);
}

bool SettingStore::QueryValue(const SettingKey& key, std::uint8_t* buffer, std::size_t& size) const {
    if (!key.IsOpen() || buffer == nullptr || size == 0) return false;
    // Non-blocking, so that a pipe put in the value's place cannot stall us.
    FileDescriptor file(::openat(key.m_folderFd, kValueFileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) return false;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;

    // Reading as many bytes as the buffer holds tells a text that fits (with
    // its zero) from one that does not, without reading a huge value whole.
    std::vector<std::uint8_t> text(size);
    const auto length = ReadUpTo(file.Get(), text.data(), size);
    if (!length || *length >= size) return false;
    std::memcpy(buffer, text.data(), *length);
    buffer[*length] = 0;
    size = *length + 1;
    return true;
}
