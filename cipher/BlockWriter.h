#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>

#include "AtomicOutputFile.h"  // cipher/posix or cipher/windows
#include "cipher/BlockQueue.h"

// Writes the queue's blocks to the output, in order, on a thread of its own,
// so that reading the next block and writing this one overlap. Before it
// writes a block it transforms the block's tail, which the reading side
// left for it: the two threads share the transform as well.
//
// A file size limit makes a write fail here rather than end the program
// (see FileSizeSignalBlock).
//
// The thread never outlives the object: destroying it aborts the queue and
// waits for the thread. Where no thread can be started (the user's process
// limit), Start says so and the caller does the work itself.
class BlockWriter {
public:
    using PartTransform = std::function<void(std::uint8_t* data, std::size_t size)>;

    BlockWriter(BlockQueue& queue, AtomicOutputFile& output, PartTransform transformTail);

    // Starts the writing thread; false when the system would start none.
    bool Start();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;
    ~BlockWriter();

    // Where in a block of the given size the writer's share of the
    // transform begins.
    static std::size_t TailStart(std::size_t blockSize);

    // Waits until every queued block is written, a write failed or the
    // queue was aborted; true only when all were written. Call after the
    // queue was told it is finished, on a started writer.
    bool Finish();

private:
    void WriteAll();

    BlockQueue& m_queue;
    AtomicOutputFile& m_output;
    PartTransform m_transformTail;
    bool m_allWritten = false;
    std::thread m_thread;
};
