/*
 * The writing side of a two-thread job. Start runs WriteAll on a thread of its own. For each
 * filled block, WriteAll transforms the block from TailStart on, writes the whole block and hands
 * the buffer back empty. Finish joins the thread and reports whether the queue drained. The
 * destructor aborts the queue before it joins a thread that is still running.
 */
#include "cipher/BlockWriter.h"

#include <utility>

#include "cipher/FileSizeSignalBlock.h"
#include "cipher/ThreadStart.h"

namespace {

// Vector paths work on 64 bytes at a time; a split on that edge keeps both
// halves on the fast path.
constexpr std::size_t kSplitAlignment = 64;

}  // namespace

BlockWriter::BlockWriter(BlockQueue& queue, AtomicOutputFile& output, PartTransform transformTail)
    : m_queue(queue), m_output(output), m_transformTail(std::move(transformTail)) {}

bool BlockWriter::Start() {
    return TryStartThread(m_thread, [this] { WriteAll(); });
}

BlockWriter::~BlockWriter() {
    if (!m_thread.joinable()) return;
    m_queue.Abort();
    m_thread.join();
}

std::size_t BlockWriter::TailStart(std::size_t blockSize) {
    // This is half the block, rounded down to a multiple of 64. A block of 200 bytes splits at 64,
    // and any block under 128 bytes splits at 0, which leaves the whole transform to the writer.
    return blockSize / 2 / kSplitAlignment * kSplitAlignment;
}

bool BlockWriter::Finish() {
    m_thread.join();
    return m_allWritten;
}

void BlockWriter::WriteAll() {
    const FileSizeSignalBlock sizeLimitFailsTheWrite;
    while (Block* block = m_queue.PopFilled()) {
        const std::size_t tail = TailStart(block->size);
        m_transformTail(block->data + tail, block->size - tail);
        if (!m_output.Write(block->data, block->size)) {
            m_queue.Abort();
            return;
        }
        m_queue.ReleaseEmpty(block);
    }
    m_allWritten = m_queue.Drained();
}
