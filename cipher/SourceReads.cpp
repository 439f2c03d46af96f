#include "cipher/SourceReads.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>

#include <cstdint>

namespace {

// fuseblk (a daemon over a block device) shows the same type.
bool OnUserSpaceFileSystem(int fd) {
    struct statfs system {};
    return ::fstatfs(fd, &system) == 0 && static_cast<unsigned long>(system.f_type) == FUSE_SUPER_MAGIC;
}

}  // namespace

std::size_t PrepareSourceReads(int source) {
    if (!OnUserSpaceFileSystem(source)) return SIZE_MAX;
    // Only a hint: where it is not taken, the job reads the same bytes, only
    // with the requests out of order again.
    ::posix_fadvise(source, 0, 0, POSIX_FADV_RANDOM);
    return UserSpaceReadRun;
}
