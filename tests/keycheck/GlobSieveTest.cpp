#include "keycheck/GlobSieve.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

// The sieve may only turn away names that the pattern cannot match: held
// against fnmatch over names made of the patterns' own characters.
TEST(GlobSieve, TurnsAwayNoNameThePatternMatches) {
    const std::vector<std::string> patterns = {
        "*.so.[0-9]*", "sconscript.*", "*~",       "*.anim[1-9j]", "*,v",   "*%",   "*.[1-9]", "[0-9][0-9][0-9].vdr",
        "makefile.*",  "readme*",      "*.[!0-9]", "[]a]x",        "*[!]]", "a[bc", "*\\*",    "?",
        "*.[^a-z]z",   "x*y*z"};
    const std::string alphabet = "*.so0123456789~anim1j,v%[]!^abcxyz\\/ readmeMAKEFILEvdr";
    std::mt19937 random(5);
    std::size_t matched = 0;
    for (const std::string& pattern : patterns) {
        const GlobSieve sieve(pattern);
        for (int n = 0; n < 20000; ++n) {
            std::string name;
            if (n % 2 == 0) {
                // The pattern with its wildcards and brackets filled in by chance.
                for (const char c : pattern)
                    name += std::string("*?[]!^").find(c) != std::string::npos && random() % 2
                                ? alphabet[random() % alphabet.size()]
                                : c;
            }
            const std::size_t more = random() % 8;
            for (std::size_t i = 0; i < more; ++i)
                name.insert(random() % (name.size() + 1), 1, alphabet[random() % alphabet.size()]);
            if (::fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
            ++matched;
            ASSERT_TRUE(sieve.MayMatch(name)) << pattern << " turned away " << name;
        }
    }
    EXPECT_GT(matched, 1000U);
    // Where the locale is UTF-8, a bracket matches a character of several
    // bytes whole: "not é" holds for "ĩ", whose last byte é shares.
    const char* const previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string previousLocale = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
        const char* const pattern = "*[!\xC3\xA9]";
        const char* const name = "note.\xC4\xA9";
        ASSERT_EQ(::fnmatch(pattern, name, 0), 0);
        EXPECT_TRUE(GlobSieve(pattern).MayMatch(name));
    }
    std::setlocale(LC_CTYPE, previousLocale.c_str());
    // And it does turn away what most names are.
    for (const char* pattern : {"*.so.[0-9]*", "*.anim[1-9j]", "*.[1-9]", "readme*", "*~"}) {
        EXPECT_FALSE(GlobSieve(pattern).MayMatch("12-letter.txt")) << pattern;
    }
}
