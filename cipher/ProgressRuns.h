#pragma once

#include <cstdint>

class IJobObserver;

// floor(index * 101 / total), exact for every 64-bit size.
int ProgressPosition(std::uint64_t index, std::uint64_t total);

// Reports the positions of bytes [first, first + count) of a source of total
// bytes as runs of equal positions, one call per run.
void ReportProgressRuns(IJobObserver& observer, std::uint64_t first, std::uint64_t count, std::uint64_t total);
