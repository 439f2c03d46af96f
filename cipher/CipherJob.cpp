#include "cipher/CipherJob.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cipher/BlockQueue.h"
#include "cipher/BlockWriter.h"
#include "cipher/FileJob.h"
#include "cipher/FileSizeSignalBlock.h"
#include "cipher/FolderPart.h"
#include "cipher/OutputOpening.h"
#include "cipher/OutputRoom.h"
#include "cipher/ProgressRuns.h"

namespace {

// Enough for the reading side to stay a block or two ahead of the writing
// side; more only costs memory.
constexpr std::size_t kBuffers = 4;

// A file of a few blocks is done on the calling thread alone: a second
// thread would cost more to start than it saves (a batch of small files).
constexpr std::uint64_t kOneThreadLimit = 4 * FileJobBlockSize;

// The threaded path is taken only above that size, so it always has work
// for every buffer.
static_assert(kOneThreadLimit >= kBuffers * FileJobBlockSize);

JobOutcome ReadFailure(const SourceFile& source) {
    return JobOutcome::Failed(JR_IO_FAILED, source.Error());
}

JobOutcome WriteFailure(const AtomicOutputFile& output) {
    return JobOutcome::Failed(JR_IO_FAILED, output.Error());
}

// The source as the job reads it, with its size taken once.
struct JobSource {
    SourceFile& file;
    std::uint64_t total = 0;
};

// The step both ways of the job share: the next block read whole, and its
// progress reported before any of it is transformed. A source that shrinks
// under the job ends early here: a failure, not a shorter output.
bool ReadAndReport(const JobSource& source, std::uint8_t* data, std::size_t size, std::uint64_t done,
                   IJobObserver& observer) {
    if (!source.file.ReadNext(data, size)) return false;
    ReportProgressRuns(observer, done, size, source.total);
    return true;
}

std::size_t NextBlockSize(std::uint64_t done, std::uint64_t total, std::size_t blockSize) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, total - done));
}

JobOutcome TransformOnThisThread(const KeyedTransform& transform, const JobSource& source, AtomicOutputFile& output,
                                 IJobObserver& observer, const std::stop_token& stop) {
    const auto blockSize = static_cast<std::size_t>(std::min<std::uint64_t>(source.total, FileJobBlockSize));
    const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(blockSize);
    const FileSizeSignalBlock sizeLimitFailsTheWrite;
    for (std::uint64_t done = 0; done < source.total;) {
        if (stop.stop_requested()) return JR_STOPPED;
        const std::size_t size = NextBlockSize(done, source.total, blockSize);
        if (!ReadAndReport(source, block.get(), size, done, observer)) return ReadFailure(source.file);
        transform.Apply(block.get(), block.get(), size);
        if (!output.Write(block.get(), size)) return WriteFailure(output);
        done += size;
    }
    return JR_DONE;
}

// Reads, reports and transforms the head of each block on this thread; the
// writer transforms the tail and writes. The observer is called from this
// thread only, in byte order. Where no second thread may be started, this
// one does it all, at the cost of the overlap.
//
// The writer keeps pace with the disk, so on a slow one this thread spends
// most of the job waiting for an empty buffer; a stop aborts the queue, so
// that the wait ends at once instead of when the disk lets the writer on.
JobOutcome TransformInBlocks(const KeyedTransform& transform, const JobSource& source, AtomicOutputFile& output,
                             IJobObserver& observer, const std::stop_token& stop) {
    const auto transformPart = [&transform](std::uint8_t* data, std::size_t size) {
        transform.Apply(data, data, size);
    };
    BlockQueue queue(kBuffers, FileJobBlockSize);
    BlockWriter writer(queue, output, transformPart);
    if (!writer.Start()) return TransformOnThisThread(transform, source, output, observer, stop);
    const std::stop_callback abortOnStop(stop, [&queue] { queue.Abort(); });

    for (std::uint64_t done = 0; done < source.total;) {
        Block* block = queue.AcquireEmpty();
        if (block == nullptr) break;  // stopped, or the writer failed
        block->size = NextBlockSize(done, source.total, FileJobBlockSize);
        if (!ReadAndReport(source, block->data, block->size, done, observer)) return ReadFailure(source.file);
        transformPart(block->data, BlockWriter::TailStart(block->size));
        done += block->size;
        queue.PushFilled(block);
    }
    queue.FinishFilling();
    const bool allWritten = writer.Finish();
    if (stop.stop_requested()) return JR_STOPPED;
    return allWritten ? JobOutcome(JR_DONE) : WriteFailure(output);
}

JobOutcome TransformAll(const KeyedTransform& transform, SourceFile& source, AtomicOutputFile& output,
                        IJobObserver& observer, const std::stop_token& stop) {
    // The size is taken once both files are open, as the observer was told.
    std::uint64_t size = 0;
    if (!source.SizeNow(size)) return ReadFailure(source);
    const JobSource reads{source, size};
    if (reads.total == 0) return JR_DONE;
    if (reads.total <= kOneThreadLimit) return TransformOnThisThread(transform, reads, output, observer, stop);
    return TransformInBlocks(transform, reads, output, observer, stop);
}

// Once the disk holds every byte, the name; until the output has it, a stop
// still wins, even one asked for while the flush ran: the disk is left as it
// was.
JobOutcome FlushAndPublish(AtomicOutputFile& output, const std::stop_token& stop) {
    if (!output.Flush()) return WriteFailure(output);
    if (stop.stop_requested()) return JR_STOPPED;
    return output.Publish() ? JobOutcome(JR_DONE) : WriteFailure(output);
}

// A write refused once the output was made: some full file systems say so
// in words of their own (see WriteErrorAsMeant).
void SayWhatAWriteFailureMeans(JobOutcome& outcome, const std::string& outputName) {
    if (outcome == JR_IO_FAILED) outcome.error = WriteErrorAsMeant(outcome.error, FolderOf(outputName));
}

// The job up to a complete output without a name; nullopt with the outcome
// where it ends before, nothing of the output left behind.
std::optional<AtomicOutputFile> WriteOutput(const KeyedTransform& transform, SourceFile& source,
                                            const std::string& outputName, IJobObserver& observer,
                                            const std::stop_token& stop, JobOutcome& outcome) {
    std::optional<AtomicOutputFile> output = OpenOutputFor(source, outputName, outcome);
    if (!output) return std::nullopt;
    observer.OnJobStarted();
    outcome = TransformAll(transform, source, *output, observer, stop);
    source.Close();
    if (outcome != JR_DONE) {
        SayWhatAWriteFailureMeans(outcome, outputName);
        outcome.leftBehind = output->Discard();
        return std::nullopt;
    }
    return output;
}

}  // namespace

JobOutcome RunCipherJob(const KeyedTransform& transform, SourceFile& source, const std::string& outputName,
                        IJobObserver& observer, std::stop_token stop) {
    JobOutcome outcome;
    std::optional<AtomicOutputFile> output = WriteOutput(transform, source, outputName, observer, stop, outcome);
    if (!output) return outcome;
    outcome = FlushAndPublish(*output, stop);
    if (outcome != JR_DONE) {
        SayWhatAWriteFailureMeans(outcome, outputName);
        outcome.leftBehind = output->Discard();
    }
    return outcome;
}

UnflushedOutput RunCipherJobUnflushed(const KeyedTransform& transform, SourceFile& source,
                                      const std::string& outputName, IJobObserver& observer, std::stop_token stop) {
    UnflushedOutput result;
    std::optional<AtomicOutputFile> output = WriteOutput(transform, source, outputName, observer, stop, result.outcome);
    if (!output) return result;
    // The write-out is the caller's too: a batch starts it on a thread of
    // its own, off the one that reads the next file.
    result.output.emplace(std::move(*output));
    return result;
}
