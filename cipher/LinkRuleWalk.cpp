#include "cipher/LinkRuleWalk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

namespace {

// As many links as the kernel follows along one path.
constexpr int kMostLinks = 40;

WalkEnd Failure(int error) {
    WalkEnd end;
    end.error = error;
    return end;
}

WalkEnd Refused() {
    WalkEnd end;
    end.linkRefused = true;
    return end;
}

// What a walk reached, looked at; nullopt where it reached nothing.
std::optional<struct stat> StatusOf(const WalkEnd& end) {
    struct stat status {};
    if (!end.object.IsOpen() || ::fstat(end.object.Get(), &status) != 0) return std::nullopt;
    return status;
}

std::vector<std::string_view> NamesOf(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty()) names.push_back(name);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // The root, or a path of slashes only, names the folder it starts from.
    if (names.empty()) names.push_back(".");
    return names;
}

bool ReadLink(int link, std::string& target) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlinkat(link, "", buffer.data(), buffer.size());
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

FileDescriptor Duplicate(int fd) {
    return FileDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

class Walker {
public:
    WalkEnd Path(int start, std::string_view path) {
        FileDescriptor current =
            path.starts_with('/') ? FileDescriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)) : Duplicate(start);
        if (!current.IsOpen()) return Failure(errno);
        const std::vector<std::string_view> names = NamesOf(path);
        for (std::size_t i = 0;; ++i) {
            WalkEnd step = Name(std::move(current), names[i]);
            if (i + 1 == names.size()) return step;
            // A missing folder on the way leaves no place to create anything.
            if (!step.object.IsOpen()) return step.linkRefused ? std::move(step) : Failure(step.error);
            struct stat status {};
            if (::fstat(step.object.Get(), &status) != 0) return Failure(errno);
            if (!S_ISDIR(status.st_mode)) return Failure(ENOTDIR);
            current = std::move(step.object);
        }
    }

private:
    WalkEnd Name(FileDescriptor folder, std::string_view name) {
        WalkEnd end;
        end.name = name;
        end.object = FileDescriptor(::openat(folder.Get(), end.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!end.object.IsOpen()) {
            end.error = errno;
            if (end.error == ENOENT) end.folder = std::move(folder);
            return end;
        }
        struct stat status {};
        if (::fstat(end.object.Get(), &status) != 0) return Failure(errno);
        if (!S_ISLNK(status.st_mode)) {
            end.folder = std::move(folder);
            return end;
        }
        struct stat folderStatus {};
        if (::fstat(folder.Get(), &folderStatus) != 0) return Failure(errno);
        if (--m_linksLeft < 0) return Failure(ELOOP);
        std::string target;
        if (!ReadLink(end.object.Get(), target)) return Failure(errno);
        // A relative target starts from the folder that holds the link. The
        // rule may ask what the link leads to, so that is walked first; the
        // walk only looks, and a link refused is refused whatever it met.
        WalkEnd reached = Path(folder.Get(), target);
        if (reached.linkRefused) return reached;
        const std::optional<struct stat> targetStatus = StatusOf(reached);
        if (!LinkMayBeFollowed(status, folderStatus, targetStatus ? &*targetStatus : nullptr, m_user)) {
            return Refused();
        }
        return reached;
    }

    uid_t m_user = ::geteuid();
    int m_linksLeft = kMostLinks;
};

}  // namespace

bool BelongsToThemOrRoot(const struct stat& object, uid_t person) {
    return object.st_uid == person || object.st_uid == 0;
}

bool LinkMayBeFollowed(const struct stat& link, const struct stat& folder, const struct stat* target, uid_t user) {
    if (link.st_uid == user) return true;
    if (link.st_uid != folder.st_uid) return false;
    if (BelongsToThemOrRoot(folder, user)) return true;
    return target != nullptr && BelongsToThemOrRoot(*target, link.st_uid);
}

WalkEnd WalkUnderLinkRule(int folder, std::string_view path) {
    return Walker().Path(folder, path);
}
