/*
 * Defines write, fsync, sync_file_range, syncfs, linkat and rename in the program so that its
 * calls reach these first. While a CallRecorder is alive, each call is recorded in one
 * process-wide Recording, a requested failure may replace it, and otherwise it goes on to the C
 * library's own function. Each wrapper describes its call (descriptor, file identity, size) before
 * the real call. Observe appends that description and takes any pending failure under the mutex,
 * runs beforeCall outside the lock, and Finish writes success back at the recorded index.
 * NamedWithoutAFlush then scans a recorded list for final names given to files that no successful
 * fsync or syncfs covered after their last write.
 */
#include "tests/cipher/ObservedCalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// The mutex guards every member. FailNext overwrites, so failNext holds at most one pending error
// for each kind.
struct Recording {
    std::mutex mutex;
    bool active = false;
    std::vector<ObservedCall> calls;
    std::function<void(const ObservedCall&)> beforeCall;
    std::map<CallKind, int> failNext;
};

// A function-local static is built on its first use, so a wrapper called at any time finds it.
Recording& TheRecording() {
    static Recording recording;
    return recording;
}

bool Recorded() {
    Recording& recording = TheRecording();
    std::lock_guard lock(recording.mutex);
    return recording.active;
}

void Describe(const struct stat& status, ObservedCall& call) {
    // The pair (st_dev, st_ino) makes a descriptor, a hidden name and a final name of one file
    // compare equal.
    call.file = {status.st_dev, status.st_ino};
    call.fileSize = static_cast<std::uint64_t>(status.st_size);
}

void DescribeFd(int fd, ObservedCall& call) {
    call.fd = fd;
    struct stat status {};
    // If fstat fails, file and fileSize stay zero.
    if (::fstat(fd, &status) == 0) Describe(status, call);
}

void DescribeName(int folder, const char* name, int flags, ObservedCall& call) {
    struct stat status {};
    if (::fstatat(folder, name, &status, flags) == 0) Describe(status, call);
}

// Where the call is to fail, its error; the call is recorded either way.
struct Observed {
    std::optional<std::size_t> index;
    int failWith = 0;
};

Observed Observe(const ObservedCall& call) {
    Recording& recording = TheRecording();
    std::function<void(const ObservedCall&)> beforeCall;
    Observed observed;
    {
        std::lock_guard lock(recording.mutex);
        // While inactive, this returns no index, so Finish leaves the record alone and the call is
        // never failed.
        if (!recording.active) return observed;
        if (const auto fail = recording.failNext.find(call.kind); fail != recording.failNext.end()) {
            observed.failWith = fail->second;
            // Erasing the entry means only the next call of this kind fails.
            recording.failNext.erase(fail);
        }
        observed.index = recording.calls.size();
        recording.calls.push_back(call);
        beforeCall = recording.beforeCall;
    }
    // The callback is copied under the lock and run after it is released; std::mutex is not
    // recursive, so a callback that itself writes would otherwise deadlock in Observe.
    if (beforeCall) beforeCall(call);
    return observed;
}

template <typename Result>
Result Finish(const Observed& observed, Result result) {
    if (!observed.index) return result;
    Recording& recording = TheRecording();
    std::lock_guard lock(recording.mutex);
    // The index is checked because a new CallRecorder may have cleared calls while the real call
    // ran. A write that returns 0 counts as succeeded.
    if (*observed.index < recording.calls.size()) recording.calls[*observed.index].succeeded = result >= 0;
    return result;
}

// The call as the system would have answered it, or the failure asked for.
template <typename Result, typename Call>
Result Answer(const Observed& observed, Call call) {
    // An injected failure sets errno and returns -1 without reaching the system, and Finish still
    // marks the call as failed.
    if (observed.failWith != 0) {
        errno = observed.failWith;
        return Finish(observed, Result{-1});
    }
    return Finish(observed, static_cast<Result>(call()));
}

// The C library's own function, found past this program's definition.
template <typename Function>
Function* Real(const char* name) {
    // RTLD_NEXT skips this program's definition, so the wrapper reaches the C library's function
    // and not itself.
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// Clears any earlier record and pending failures, so a second recorder starts the shared record
// over.
CallRecorder::CallRecorder(std::function<void(const ObservedCall&)> beforeCall) {
    Recording& recording = TheRecording();
    std::lock_guard lock(recording.mutex);
    recording.calls.clear();
    recording.failNext.clear();
    recording.beforeCall = std::move(beforeCall);
    recording.active = true;
}

// Stops recording and drops the callback and pending failures; the recorded calls stay in place
// until the next recorder clears them.
CallRecorder::~CallRecorder() {
    Recording& recording = TheRecording();
    std::lock_guard lock(recording.mutex);
    recording.active = false;
    recording.beforeCall = nullptr;
    recording.failNext.clear();
}

void CallRecorder::FailNext(CallKind kind, int error) {
    Recording& recording = TheRecording();
    std::lock_guard lock(recording.mutex);
    recording.failNext[kind] = error;
}

std::vector<ObservedCall> CallRecorder::Calls() const {
    Recording& recording = TheRecording();
    std::lock_guard lock(recording.mutex);
    return recording.calls;
}

namespace {

bool IsHiddenName(const std::string& name) {
    const auto slash = name.rfind('/');
    // Compares the 8 characters after the last slash: "out/.zenfil-a1" is hidden, "out/report" is
    // not, and a shorter name never matches.
    return name.compare(slash == std::string::npos ? 0 : slash + 1, 8, ".zenfil-") == 0;
}

bool Flushes(const ObservedCall& flush, const FileId& file) {
    if (!flush.succeeded) return false;
    // A failed flush never counts. sync_file_range never counts; fsync counts only for the same
    // file, and syncfs for any file on the same device.
    if (flush.kind == CallKind::Fsync) return flush.file == file;
    return flush.kind == CallKind::Syncfs && flush.file.device == file.device;
}

bool CoveredBefore(const std::vector<ObservedCall>& calls, std::size_t naming) {
    const FileId& file = calls[naming].file;
    // Walks backward from the naming call. With write A, fsync A, rename A, the fsync is reached
    // first, so the name is covered. With fsync A, write A, rename A, the write is reached first,
    // so it is not. Reaching the start also means not covered.
    for (std::size_t i = naming; i-- > 0;) {
        if (calls[i].kind == CallKind::Write && calls[i].file == file) return false;
        if (Flushes(calls[i], file)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> NamedWithoutAFlush(const std::vector<ObservedCall>& calls) {
    std::vector<std::string> uncovered;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const ObservedCall& call = calls[i];
        if (call.kind != CallKind::Link && call.kind != CallKind::Rename) continue;
        if (!call.succeeded || IsHiddenName(call.newName)) continue;
        if (!CoveredBefore(calls, i)) uncovered.push_back(call.newName);
    }
    return uncovered;
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static auto* const real = Real<ssize_t(int, const void*, size_t)>("write");
    // Only write checks Recorded before describing its call, so writes made while nothing is
    // recorded skip the fstat.
    if (!Recorded()) return real(fd, data, size);
    ObservedCall call;
    call.kind = CallKind::Write;
    DescribeFd(fd, call);
    return Answer<ssize_t>(Observe(call), [&] { return real(fd, data, size); });
}

extern "C" int fsync(int fd) {
    ObservedCall call;
    call.kind = CallKind::Fsync;
    // The description is taken before the real call, so fileSize is the size as the call began.
    DescribeFd(fd, call);
    static auto* const real = Real<int(int)>("fsync");
    return Answer<int>(Observe(call), [&] { return real(fd); });
}

extern "C" int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags) {
    ObservedCall call;
    call.kind = CallKind::SyncFileRange;
    DescribeFd(fd, call);
    call.offset = static_cast<std::uint64_t>(offset);
    call.count = static_cast<std::uint64_t>(count);
    call.flags = flags;
    static auto* const real = Real<int(int, off64_t, off64_t, unsigned int)>("sync_file_range");
    return Answer<int>(Observe(call), [&] { return real(fd, offset, count, flags); });
}

extern "C" int syncfs(int fd) __THROW {
    ObservedCall call;
    call.kind = CallKind::Syncfs;
    DescribeFd(fd, call);
    static auto* const real = Real<int(int)>("syncfs");
    return Answer<int>(Observe(call), [&] { return real(fd); });
}

extern "C" int linkat(int fromFd, const char* from, int toFd, const char* to, int flags) __THROW {
    ObservedCall call;
    call.kind = CallKind::Link;
    call.newName = to;
    // AT_EMPTY_PATH with an empty name links the open descriptor itself, so the identity comes
    // from fstat. fd is reset to -1 because that field belongs to the descriptor kinds.
    if ((flags & AT_EMPTY_PATH) != 0 && from[0] == '\0') {
        DescribeFd(fromFd, call);
        call.fd = -1;
    } else {
        // Follows a symlink only under AT_SYMLINK_FOLLOW, as linkat itself does.
        DescribeName(fromFd, from, (flags & AT_SYMLINK_FOLLOW) != 0 ? 0 : AT_SYMLINK_NOFOLLOW, call);
    }
    static auto* const real = Real<int(int, const char*, int, const char*, int)>("linkat");
    return Answer<int>(Observe(call), [&] { return real(fromFd, from, toFd, to, flags); });
}

extern "C" int rename(const char* from, const char* to) __THROW {
    ObservedCall call;
    call.kind = CallKind::Rename;
    call.newName = to;
    // rename moves a symlink itself, so the source is not followed; the path is relative to the
    // working folder.
    DescribeName(AT_FDCWD, from, AT_SYMLINK_NOFOLLOW, call);
    static auto* const real = Real<int(const char*, const char*)>("rename");
    return Answer<int>(Observe(call), [&] { return real(from, to); });
}
