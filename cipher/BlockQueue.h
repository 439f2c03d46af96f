#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// One buffer of the job and the number of bytes it holds.
struct Block {
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// Hands filled blocks from the thread that reads to the thread that writes,
// in order, through a fixed set of buffers: memory stays the same whatever
// the file's size, and each side waits only when the other is behind.
//
// Either side may abort (a failure, a stop): every wait on both sides then
// returns nullptr at once, so neither can be left waiting for the other.
class BlockQueue {
public:
    BlockQueue(std::size_t bufferCount, std::size_t bufferSize);
    BlockQueue(const BlockQueue&) = delete;
    BlockQueue& operator=(const BlockQueue&) = delete;

    // Reading side: an empty buffer to fill, nullptr once aborted.
    Block* AcquireEmpty();
    void PushFilled(Block* block);
    // No more blocks will come; the writing side drains what is queued.
    void FinishFilling();

    // Writing side: the next filled buffer in order, nullptr when all are
    // written or the queue was aborted.
    Block* PopFilled();
    void ReleaseEmpty(Block* block);

    void Abort();

    // Every filled block was taken and the reading side said it was done:
    // what the writing side asks once PopFilled gave nullptr.
    bool Drained();

private:
    std::mutex m_mutex;
    std::condition_variable m_emptyReady;
    std::condition_variable m_filledReady;
    std::vector<std::unique_ptr<std::uint8_t[]>> m_storage;
    std::vector<Block> m_blocks;
    std::deque<Block*> m_empty;
    std::deque<Block*> m_filled;
    bool m_finished = false;
    bool m_aborted = false;
};
