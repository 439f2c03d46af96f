#pragma once

#include <string>
#include <string_view>

#include "cli/CliTexts.h"

// The rules of the window's key field: 3 to 20 characters, each one that
// Windows-1250 can represent, the text taken as UTF-8.
enum class KeyProblem {
    None,
    TooShort,
    TooLong,
    NotInCodePage
};

inline constexpr std::size_t kShortestKey = 3;
inline constexpr std::size_t kLongestKey = 20;

// In the window's order: too short wins over a character the code page
// lacks.
KeyProblem CheckKeyText(std::string_view utf8);

std::string KeyProblemText(KeyProblem problem, const CliTexts& texts);
