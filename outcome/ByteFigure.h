#pragma once

#include <cstdint>
#include <string>

enum class Rounding {
    Up,       // what is needed: never shown as less
    Down,     // what is free: never shown as more
    Nearest,  // a limit: 4 GiB less a byte reads 4 GiB
};

// A size as people read it: "40 MiB", "1.5 GiB", "512 B"; one decimal
// below ten of a unit, written with the language's separator, and a
// no-break space (U+00A0) before the unit.
std::string ByteFigure(std::uint64_t bytes, Rounding rounding, const std::string& decimalSeparator);
