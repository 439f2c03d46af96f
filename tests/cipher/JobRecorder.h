#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "cipher/JobObserver.h"

// Knows only the per-byte operation, as an observer written before runs
// existed does.
struct PositionRecorder : IJobObserver {
    int started = 0;
    std::vector<int> positions;
    void OnJobStarted() override { ++started; }
    void OnJobProgress(int position) override { positions.push_back(position); }
};

// Takes the runs whole, as the main window does.
struct RunRecorder : IJobObserver {
    int started = 0;
    std::vector<std::pair<int, std::uint64_t>> runs;
    void OnJobStarted() override { ++started; }
    void OnJobProgress(int) override { ADD_FAILURE() << "a run was split into bytes"; }
    void OnJobProgressRun(int position, std::uint64_t count) override { runs.emplace_back(position, count); }
};

// Checks recorded runs against floor(i * 101 / total): contiguous, every byte
// at its position, and no run split except at a block edge.
inline void ExpectRunsFollowFormula(const RunRecorder& recorder, std::uint64_t total, std::uint64_t blockSize) {
    const auto expected = [total](std::uint64_t index) {
        return static_cast<int>(static_cast<unsigned __int128>(index) * 101 / total);
    };
    std::uint64_t index = 0;
    for (std::size_t r = 0; r < recorder.runs.size(); ++r) {
        const auto [position, count] = recorder.runs[r];
        ASSERT_GT(count, 0u) << "run " << r;
        // Positions never decrease, so the first and last byte decide.
        ASSERT_EQ(position, expected(index)) << "first byte of run " << r << " of " << total;
        ASSERT_EQ(position, expected(index + count - 1)) << "last byte of run " << r << " of " << total;
        index += count;
        if (index < total && index % blockSize != 0) {
            ASSERT_NE(expected(index), position) << "run " << r << " stops before its position changes";
        }
    }
    EXPECT_EQ(index, total) << "bytes reported";
}
