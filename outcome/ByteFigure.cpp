/*
 * Turns a byte count into a short figure with a binary unit for messages. The unit is the largest
 * power of 1024 not above the count, capped at PiB. The caller picks the rounding and the decimal
 * separator.
 */
#include "outcome/ByteFigure.h"

#include <array>

namespace {

constexpr std::array<const char*, 6> kUnits = {"B", "KiB", "MiB", "GiB", "TiB", "PiB"};

// A message box or a terminal may wrap a long message anywhere but between
// a figure and its unit.
constexpr const char* kNoBreakSpace = "\u00A0";

using Wide = unsigned __int128;

Wide Divided(Wide value, Wide divisor, Rounding rounding) {
    switch (rounding) {
    case Rounding::Up:
        return (value + divisor - 1) / divisor;
    case Rounding::Down:
        return value / divisor;
    case Rounding::Nearest:
        break;
    }
    return (value + divisor / 2) / divisor;
}

}  // namespace

std::string ByteFigure(std::uint64_t bytes, Rounding rounding, const std::string& decimalSeparator) {
    std::size_t unit = 0;
    while (unit + 1 < kUnits.size() && bytes >= (std::uint64_t{1} << (10 * (unit + 1)))) ++unit;
    const Wide unitBytes = Wide{1} << (10 * unit);
    if (unit == 0) return std::to_string(bytes) + kNoBreakSpace + "B";
    // The count is taken in tenths of the unit, widened to 128 bits so that bytes * 10 cannot
    // overflow. With Nearest, 1536 bytes give 15 tenths, shown as 1.5 KiB, and 1024 bytes give 10
    // tenths, shown as 1 KiB.
    const Wide tenths = Divided(Wide{bytes} * 10, unitBytes, rounding);
    std::string figure;
    // From 100 tenths (ten units) on, no decimal is shown.
    if (tenths >= 100 || tenths % 10 == 0) {
        figure = std::to_string(static_cast<std::uint64_t>(Divided(tenths, 10, rounding)));
    } else {
        figure = std::to_string(static_cast<std::uint64_t>(tenths / 10)) + decimalSeparator +
                 std::to_string(static_cast<std::uint64_t>(tenths % 10));
    }
    return figure + kNoBreakSpace + kUnits[unit];
}
