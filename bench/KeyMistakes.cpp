/*
 * Makes random keys as UTF-8 characters and mistypes them in one of eight ways. The accent and
 * case tables at the top drive the mistakes: WithoutAccent swaps a letter for its plain one, and
 * OtherCase flips ASCII letters and seven accented pairs. Every choice is drawn from the caller's
 * generator, so one seed repeats the same keys and mistakes.
 */
#include "bench/KeyMistakes.h"

#include <algorithm>
#include <utility>

namespace {

// Each accented letter with its plain one, lower case then upper case.
struct AccentPair {
    const char* accented;
    const char* plain;
};
constexpr AccentPair kAccents[] = {{"á", "a"}, {"ä", "a"}, {"č", "c"}, {"ď", "d"}, {"é", "e"}, {"í", "i"},
                                   {"ĺ", "l"}, {"ľ", "l"}, {"ň", "n"}, {"ó", "o"}, {"ô", "o"}, {"ŕ", "r"},
                                   {"š", "s"}, {"ť", "t"}, {"ú", "u"}, {"ý", "y"}, {"ž", "z"}, {"Á", "A"},
                                   {"Č", "C"}, {"É", "E"}, {"Š", "S"}, {"Ž", "Z"}, {"Ť", "T"}, {"Ý", "Y"}};

struct CasePair {
    const char* lower;
    const char* upper;
};
// Only these seven pairs change case; OtherCase leaves any other accented letter, such as "ä", as
// it is.
constexpr CasePair kAccentCases[] = {{"á", "Á"}, {"č", "Č"}, {"é", "É"}, {"š", "Š"},
                                     {"ž", "Ž"}, {"ť", "Ť"}, {"ý", "Ý"}};

// The limit must be at least 1; the result runs from 0 to limit minus 1.
std::size_t Below(std::size_t limit, std::mt19937& random) {
    return std::uniform_int_distribution<std::size_t>(0, limit - 1)(random);
}

std::string AsciiLetter(std::mt19937& random) {
    // Upper case with a chance of one in four.
    const char base = Below(4, random) == 0 ? 'A' : 'a';
    return std::string(1, static_cast<char>(base + static_cast<char>(Below(26, random))));
}

std::string AnyCharacter(std::mt19937& random) {
    // A digit one time in eight, an accented letter one in eight, otherwise an ASCII letter.
    switch (Below(8, random)) {
    case 0:
        return std::string(1, static_cast<char>('0' + static_cast<char>(Below(10, random))));
    case 1:
        return kAccents[Below(std::size(kAccents), random)].accented;
    default:
        return AsciiLetter(random);
    }
}

bool IsAccented(const std::string& character) {
    return std::any_of(std::begin(kAccents), std::end(kAccents),
                       [&](const AccentPair& pair) { return character == pair.accented; });
}

// Digits and accented letters outside the case table come back unchanged.
std::string OtherCase(const std::string& letter) {
    if (letter.size() == 1) {
        const char c = letter[0];
        if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
        if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 'a'));
    }
    for (const CasePair& pair : kAccentCases) {
        if (letter == pair.lower) return pair.upper;
        if (letter == pair.upper) return pair.lower;
    }
    return letter;
}

// Needs at least one accented character in the key, which RandomKey ensures.
TypedKey WithoutAccent(TypedKey key, std::mt19937& random) {
    std::vector<std::size_t> accented;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (IsAccented(key[i])) accented.push_back(i);
    }
    const std::size_t at = accented[Below(accented.size(), random)];
    for (const AccentPair& pair : kAccents) {
        if (key[at] == pair.accented) key[at] = pair.plain;
    }
    return key;
}

// Needs at least two characters. Equal neighbours are skipped because swapping them changes
// nothing; after 100 such draws, as with "aaaaaa", the key comes back unchanged.
TypedKey Swapped(TypedKey key, std::mt19937& random) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::size_t at = Below(key.size() - 1, random);
        if (key[at] == key[at + 1]) continue;
        std::swap(key[at], key[at + 1]);
        return key;
    }
    return key;
}

}  // namespace

const char* KeyMistakeName(KeyMistake mistake) {
    switch (mistake) {
    case KeyMistake::LastCharacter:
        return "last character changed";
    case KeyMistake::FirstLetterCase:
        return "first letter's case";
    case KeyMistake::CharacterMissing:
        return "a character missing";
    case KeyMistake::CharacterExtra:
        return "one extra character";
    case KeyMistake::TwoSwapped:
        return "two swapped";
    case KeyMistake::AccentLeftOut:
        return "an accent left out";
    case KeyMistake::AnotherKey:
        return "another key";
    case KeyMistake::CapsLock:
        return "Caps Lock on";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

std::string Joined(const TypedKey& key) {
    std::string text;
    for (const std::string& character : key) text += character;
    return text;
}

TypedKey RandomKey(std::mt19937& random) {
    TypedKey key = {AsciiLetter(random)};
    // 6 plus 0 to 8 gives 6 to 14 characters.
    const std::size_t length = 6 + Below(9, random);
    while (key.size() < length) key.push_back(AnyCharacter(random));
    // Only positions after the first are checked and overwritten, so the first stays an ASCII
    // letter.
    if (std::none_of(key.begin() + 1, key.end(), IsAccented)) {
        key[1 + Below(length - 1, random)] = kAccents[Below(std::size(kAccents), random)].accented;
    }
    return key;
}

TypedKey Mistyped(const TypedKey& key, KeyMistake mistake, std::mt19937& random) {
    TypedKey typed = key;
    switch (mistake) {
    case KeyMistake::LastCharacter:
        while (typed.back() == key.back()) typed.back() = AnyCharacter(random);
        return typed;
    case KeyMistake::FirstLetterCase:
        // The first character is always an ASCII letter, so its case always flips.
        typed.front() = OtherCase(typed.front());
        return typed;
    case KeyMistake::CharacterMissing:
        typed.erase(typed.begin() + static_cast<std::ptrdiff_t>(Below(typed.size(), random)));
        return typed;
    case KeyMistake::CharacterExtra:
        // The position runs from 0 to size, so the new character can also go at the end.
        typed.insert(typed.begin() + static_cast<std::ptrdiff_t>(Below(typed.size() + 1, random)),
                     AnyCharacter(random));
        return typed;
    case KeyMistake::TwoSwapped:
        return Swapped(std::move(typed), random);
    case KeyMistake::AccentLeftOut:
        return WithoutAccent(std::move(typed), random);
    case KeyMistake::AnotherKey:
        while (typed == key) typed = RandomKey(random);
        return typed;
    case KeyMistake::CapsLock:
        // Only letters that OtherCase knows change; digits and the other accented letters stay.
        for (std::string& character : typed) character = OtherCase(character);
        return typed;
    }
    return typed;
}
