// The text test alone: any bytes, any length.

#include <cmath>
#include <cstdlib>

#include "keycheck/TextLikeness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const double cost = TextCostPerCharacter(bytes);
    // A cost is a mean of non-negative bit counts.
    if (std::isnan(cost) || cost < 0.0) std::abort();
    LooksLikeText(bytes);
    return 0;
}
