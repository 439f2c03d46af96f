#pragma once

// Keys as people type them, and the ways they mistype them.

#include <array>
#include <random>
#include <string>
#include <vector>

enum class KeyMistake {
    LastCharacter,    // the last character changed
    FirstLetterCase,  // Shift missed or held on the first letter
    CharacterMissing,
    CharacterExtra,
    TwoSwapped,     // two neighbours typed in the wrong order
    AccentLeftOut,  // "a" typed for "á"
    AnotherKey,     // a different key altogether
    CapsLock        // every letter in the other case
};

inline constexpr std::array<KeyMistake, 8> kAllKeyMistakes = {
    KeyMistake::LastCharacter, KeyMistake::FirstLetterCase, KeyMistake::CharacterMissing, KeyMistake::CharacterExtra,
    KeyMistake::TwoSwapped,    KeyMistake::AccentLeftOut,   KeyMistake::AnotherKey,       KeyMistake::CapsLock};

const char* KeyMistakeName(KeyMistake mistake);

// A key as its characters, each one UTF-8 text.
using TypedKey = std::vector<std::string>;

std::string Joined(const TypedKey& key);

// 6 to 14 characters: letters (a Slovak's accented ones among them, at least
// one), digits; it begins with a letter.
TypedKey RandomKey(std::mt19937& random);

// The key with the mistake made once, at a random place where it fits.
TypedKey Mistyped(const TypedKey& key, KeyMistake mistake, std::mt19937& random);
