#pragma once

// Spots that text seldom has and a mistyped key makes of it: the key moves a
// few byte values, so letters turn into other letters or into punctuation
// while the text's shape (spaces, lines, markup) stays. What is left then
// still reads as text by its proportions, but words hold a backquote or a
// dollar, have no vowel, mix two alphabets, signs of a script turn up that
// its texts seldom hold, and newlines become form feeds or vanish.
// A real text may have a few such spots; a text a near key made has them
// everywhere, and the right key, one mistake away, has hardly any.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The kinds of spot that a near key's text is held against one by one. A
// character out of its place (two alphabets in a word, a sign text of its
// script seldom holds) is mended by its first byte, which says its block.
enum class BlemishKind {
    PunctuationInsideWord,
    WordWithoutVowel,
    Control,
    CharacterOutOfPlace
};

struct TextSpan {
    std::size_t begin;
    std::size_t end;
    BlemishKind kind;
};

// The longest span noted: a longer word is left out of the places.
inline constexpr std::size_t kLongestSpan = 32;

// Enough bytes for lines, and not one line break among them.
bool LacksLineBreaks(std::span<const std::uint8_t> bytes);

// Whether bytes, a span's bytes as another key makes them, are still the
// kind of spot it was.
bool IsStillBlemish(BlemishKind kind, std::span<const std::uint8_t> bytes);

// places, where given: the first mostPlaces spots, each as the bytes that
// make it one (a near key that cleans the text changes a byte of almost
// every one of them).
std::size_t TextBlemishes(std::span<const std::uint8_t> bytes, std::vector<TextSpan>* places = nullptr,
                          std::size_t mostPlaces = 0);

// Blemishes enough to doubt the key that made the text: one in every few
// hundred bytes, and more than a stray few.
bool HasManyBlemishes(std::size_t blemishes, std::size_t bytes);

// What a near key's text must come down to for the typed key to seem wrong:
// clean, and far cleaner than the typed key's.
bool IsFarCleaner(std::size_t blemishes, std::size_t typedBlemishes, std::size_t bytes);
