#include "cipher/ProgressRuns.h"

#include <algorithm>

#include "cipher/JobObserver.h"

namespace {

// The positions run to 100 over 101 steps, so the last bytes of a source of
// 101 bytes or more reach 100 and no byte goes past it.
constexpr unsigned kSteps = 101;

// index * 101 does not fit 64 bits for the largest sizes.
using Wide = unsigned __int128;

// The first index whose position is past the given one.
std::uint64_t FirstIndexAfter(int position, std::uint64_t total) {
    const Wide bound = static_cast<Wide>(position + 1) * total;
    return static_cast<std::uint64_t>((bound + kSteps - 1) / kSteps);
}

}  // namespace

int ProgressPosition(std::uint64_t index, std::uint64_t total) {
    return static_cast<int>(static_cast<Wide>(index) * kSteps / total);
}

void ReportProgressRuns(IJobObserver& observer, std::uint64_t first, std::uint64_t count, std::uint64_t total) {
    const std::uint64_t end = first + count;
    for (std::uint64_t index = first; index < end;) {
        const int position = ProgressPosition(index, total);
        const std::uint64_t runEnd = std::min(FirstIndexAfter(position, total), end);
        observer.OnJobProgressRun(position, runEnd - index);
        index = runEnd;
    }
}
