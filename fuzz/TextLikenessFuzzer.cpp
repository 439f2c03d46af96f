// The text test and the count of spots alone: any bytes, any length.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "keycheck/TextBlemishes.h"
#include "keycheck/TextLikeness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const double cost = TextCostPerCharacter(bytes);
    // A cost is a mean of non-negative bit counts.
    if (std::isnan(cost) || cost < 0.0) std::abort();
    LooksLikeText(bytes);
    LooksLikeTextWithRoomToSpare(bytes);
    // The spots noted lie inside the bytes, no more of them than asked for,
    // and noting them changes nothing of the count.
    constexpr std::size_t kMostPlaces = 32;
    std::vector<TextSpan> places;
    const std::size_t blemishes = TextBlemishes(bytes, &places, kMostPlaces);
    if (blemishes != TextBlemishes(bytes) || places.size() > kMostPlaces) std::abort();
    for (const TextSpan& place : places) {
        if (place.begin >= place.end || place.end > size || place.end - place.begin > kLongestSpan) std::abort();
    }
    return 0;
}
