#include "tests/cipher/ObservedCalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

struct Recording {
    std::mutex mutex;
    bool active = false;
    std::vector<ObservedCall> calls;
    std::function<void(const ObservedCall&)> beforeCall;
};

Recording& TheRecording() {
    static Recording recording;
    return recording;
}

std::uint64_t SizeOf(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

void Observe(ObservedCall call) {
    Recording& recording = TheRecording();
    std::function<void(const ObservedCall&)> beforeCall;
    {
        std::lock_guard lock(recording.mutex);
        if (!recording.active) return;
        recording.calls.push_back(call);
        beforeCall = recording.beforeCall;
    }
    if (beforeCall) beforeCall(call);
}

// The C library's own function, found past this program's definition.
template <typename Function>
Function* Real(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

CallRecorder::CallRecorder(std::function<void(const ObservedCall&)> beforeCall) {
    Recording& recording = TheRecording();
    std::lock_guard lock(recording.mutex);
    recording.calls.clear();
    recording.beforeCall = std::move(beforeCall);
    recording.active = true;
}

CallRecorder::~CallRecorder() {
    Recording& recording = TheRecording();
    std::lock_guard lock(recording.mutex);
    recording.active = false;
    recording.beforeCall = nullptr;
}

std::vector<ObservedCall> CallRecorder::Calls() const {
    Recording& recording = TheRecording();
    std::lock_guard lock(recording.mutex);
    return recording.calls;
}

extern "C" int fsync(int fd) {
    ObservedCall call;
    call.kind = CallKind::Fsync;
    call.fd = fd;
    call.fileSize = SizeOf(fd);
    Observe(std::move(call));
    static auto* const real = Real<int(int)>("fsync");
    return real(fd);
}

extern "C" int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags) {
    ObservedCall call;
    call.kind = CallKind::SyncFileRange;
    call.fd = fd;
    call.fileSize = SizeOf(fd);
    call.offset = static_cast<std::uint64_t>(offset);
    call.count = static_cast<std::uint64_t>(count);
    call.flags = flags;
    Observe(std::move(call));
    static auto* const real = Real<int(int, off64_t, off64_t, unsigned int)>("sync_file_range");
    return real(fd, offset, count, flags);
}

extern "C" int syncfs(int fd) __THROW {
    ObservedCall call;
    call.kind = CallKind::Syncfs;
    call.fd = fd;
    Observe(std::move(call));
    static auto* const real = Real<int(int)>("syncfs");
    return real(fd);
}

extern "C" int linkat(int fromFd, const char* from, int toFd, const char* to, int flags) __THROW {
    ObservedCall call;
    call.kind = CallKind::Link;
    call.newName = to;
    Observe(std::move(call));
    static auto* const real = Real<int(int, const char*, int, const char*, int)>("linkat");
    return real(fromFd, from, toFd, to, flags);
}

extern "C" int rename(const char* from, const char* to) __THROW {
    ObservedCall call;
    call.kind = CallKind::Rename;
    call.newName = to;
    Observe(std::move(call));
    static auto* const real = Real<int(const char*, const char*)>("rename");
    return real(from, to);
}
