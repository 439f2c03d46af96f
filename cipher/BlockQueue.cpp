/*
 * Keeps two queues of pointers into a fixed array of blocks under one mutex. The reader takes
 * empty blocks and pushes filled ones, the writer pops filled ones and returns them empty, and two
 * flags end the waits.
 */
#include "cipher/BlockQueue.h"

// m_blocks is sized once and never grows, so the pointers queued into it stay valid. The buffers
// are left uninitialised because the reader overwrites them.
BlockQueue::BlockQueue(std::size_t bufferCount, std::size_t bufferSize) : m_blocks(bufferCount) {
    for (Block& block : m_blocks) {
        m_storage.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(bufferSize));
        block.data = m_storage.back().get();
        m_empty.push_back(&block);
    }
}

Block* BlockQueue::AcquireEmpty() {
    std::unique_lock lock(m_mutex);
    m_emptyReady.wait(lock, [this] { return m_aborted || !m_empty.empty(); });
    if (m_aborted) return nullptr;
    Block* block = m_empty.front();
    m_empty.pop_front();
    return block;
}

void BlockQueue::PushFilled(Block* block) {
    {
        std::lock_guard lock(m_mutex);
        m_filled.push_back(block);
    }
    m_filledReady.notify_one();
}

void BlockQueue::FinishFilling() {
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_filledReady.notify_one();
}

Block* BlockQueue::PopFilled() {
    std::unique_lock lock(m_mutex);
    m_filledReady.wait(lock, [this] { return m_aborted || m_finished || !m_filled.empty(); });
    // After FinishFilling, queued blocks still come out in order, and nullptr follows only once
    // the queue is empty.
    if (m_aborted || m_filled.empty()) return nullptr;
    Block* block = m_filled.front();
    m_filled.pop_front();
    return block;
}

void BlockQueue::ReleaseEmpty(Block* block) {
    {
        std::lock_guard lock(m_mutex);
        m_empty.push_back(block);
    }
    m_emptyReady.notify_one();
}

void BlockQueue::Abort() {
    {
        std::lock_guard lock(m_mutex);
        m_aborted = true;
    }
    m_emptyReady.notify_all();
    m_filledReady.notify_all();
}

bool BlockQueue::Drained() {
    std::lock_guard lock(m_mutex);
    return m_finished && !m_aborted && m_filled.empty();
}
