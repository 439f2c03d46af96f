#include "cipher/CipherJob.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "cipher/AtomicOutputFile.h"
#include "cipher/BlockTransform.h"
#include "cipher/FileDescriptor.h"
#include "cipher/FileIo.h"
#include "cipher/FileJob.h"
#include "cipher/OutputTarget.h"
#include "cipher/ProgressRuns.h"

namespace {

// Only a regular file has a size to transform. O_NONBLOCK keeps a named pipe
// from holding the job until a writer appears; it changes nothing for a
// regular file.
FileDescriptor OpenSource(const std::string& sourceName, struct stat& status) {
    FileDescriptor source(::open(sourceName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!source.IsOpen() || ::fstat(source.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return FileDescriptor();
    }
    return source;
}

// The permission bits only: set-id bits must not come along, and the
// output is never readable by more people than the source.
mode_t OutputPermissions(const struct stat& source) {
    return source.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
}

JobResult TransformAll(const KeyedTransform& transform, int source, AtomicOutputFile& output, IJobObserver& observer,
                       const std::stop_token& stop) {
    // The size is taken once both files are open, as the observer was told.
    struct stat status {};
    if (::fstat(source, &status) != 0) return JR_IO_FAILED;
    const auto total = static_cast<std::uint64_t>(status.st_size);
    const std::size_t blockSize = static_cast<std::size_t>(std::min<std::uint64_t>(total, FileJobBlockSize));
    const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(blockSize);

    for (std::uint64_t done = 0; done < total;) {
        if (stop.stop_requested()) return JR_STOPPED;
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, total - done));
        // A source that shrinks under the job ends early here: a failure,
        // not a shorter output.
        if (!ReadExactly(source, block.get(), size)) return JR_IO_FAILED;
        ReportProgressRuns(observer, done, size, total);
        transform.Apply(block.get(), block.get(), size);
        if (!output.Write(block.get(), size)) return JR_IO_FAILED;
        done += size;
    }
    return JR_DONE;
}

}  // namespace

JobResult RunCipherJob(const KeyedTransform& transform, const std::string& sourceName, const std::string& outputName,
                       IJobObserver& observer, std::stop_token stop) {
    struct stat sourceStatus {};
    FileDescriptor source = OpenSource(sourceName, sourceStatus);
    if (!source.IsOpen()) return JR_INPUT_OPEN_FAILED;
    if (!MayReplaceOutput(outputName, sourceStatus)) return JR_OUTPUT_OPEN_FAILED;
    std::optional<AtomicOutputFile> output = AtomicOutputFile::Create(outputName, OutputPermissions(sourceStatus));
    if (!output) return JR_OUTPUT_OPEN_FAILED;

    observer.OnJobStarted();
    const JobResult result = TransformAll(transform, source.Get(), *output, observer, stop);
    if (result != JR_DONE) return result;
    source.Close();
    return output->Commit() ? JR_DONE : JR_IO_FAILED;
}
