#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The middle of several timed rounds: one slow round, when a neighbour on
// the machine was busy, does not move it.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
