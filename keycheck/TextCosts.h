#pragma once

// What the characters of some bytes cost as text: each character about as
// many bits as it is unlikely in text people and programs write (a space
// little, an 'e' a little more, a '~' much more, a control character most),
// read as UTF-16 or UTF-32 where the bytes show those forms, as UTF-8 where
// they are UTF-8, and otherwise as Windows-1250, or as Russian in KOI8-R where
// that reads as text of its small letters. Text of capitals
// alone (an old DOS file) costs as its small letters would.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// A NUL or an unassigned code point is never text.
inline constexpr double kNeverInText = 20.0;
inline constexpr double kControl = 16.0;

// How often each byte value occurs in some bytes: counted once, they give
// the costs of ASCII and of 8-bit text without a look at each byte again.
using ByteCounts = std::array<std::uint32_t, 256>;

ByteCounts CountBytes(std::span<const std::uint8_t> bytes);

struct CostSum {
    double bits = 0.0;
    std::size_t characters = 0;
    std::size_t controls = 0;  // characters text never holds
    std::size_t beyondAscii = 0;
    std::size_t asciiLetters = 0;
    std::size_t digits = 0;
    bool eightBit = false;  // read as an 8-bit code page, not being UTF-8
    // Read as 8-bit text of an alphabet beyond Latin (Russian in KOI8-R,
    // DOS's blocks), most of it letters beyond ASCII by nature.
    bool ownAlphabet = false;

    void Add(char32_t character);
    // count times the same character
    void Add(char32_t character, std::size_t count);

    // A table of measurements: mostly digits, hardly a letter. A wrong key
    // makes digits of some letters, never of a text's every letter.
    bool IsTable() const;
};

// counts: CountBytes(bytes), which the caller has at hand.
CostSum CostsOf(std::span<const std::uint8_t> bytes, const ByteCounts& counts);

// Bits per character; a table's digits cost less, as a letter does in prose.
double MeanCost(const CostSum& sum);

// Where a UTF-16 or UTF-32 form shows (a byte order mark, or zeros in fixed
// places of each code unit): any two bytes are a character of UTF-16.
bool ShowsWideForm(std::span<const std::uint8_t> bytes, const ByteCounts& counts);
bool ShowsWideForm(std::span<const std::uint8_t> bytes);

// The costs of bytes that are no UTF-8 read in the code page of DOS, where
// .nfo files draw with its blocks and lines.
CostSum DosCosts(const ByteCounts& counts);
