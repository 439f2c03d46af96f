/*
 * Checks GlobMatches against fnmatch in the C locale: every glob in the installed globs2 list
 * against fixed names and variants of each glob, then a table of syntax corners, then 300,000
 * random short patterns. CLocale pins the locale for each test, since fnmatch reads multibyte
 * characters by LC_CTYPE.
 */
#include "keycheck/GlobMatch.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Our matcher stands in for the C library's fnmatch (no flags, the C locale,
// which is what zenfil-cli and the bench run in) where there is none: the
// two must agree on every glob the installed database has and on every
// corner of the syntax.

namespace {

// With no flags, '*' and '?' also match '/' and a leading '.'; the "a/b", "/x" and ".hidden"
// corners hold the matcher to that.
bool LibraryMatches(const std::string& pattern, const std::string& name) {
    return ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

// Copies the previous locale name, because the string setlocale returns may be overwritten by the
// next setlocale call.
class CLocale {
public:
    CLocale() : m_previous(Current()) { std::setlocale(LC_ALL, "C"); }
    ~CLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    static std::string Current() {
        const char* current = std::setlocale(LC_ALL, nullptr);
        return current != nullptr ? current : "C";
    }
    std::string m_previous;
};

// A globs2 line is weight:type:glob with optional further fields; "50:application/pdf:*.pdf"
// yields "*.pdf".
std::vector<std::string> InstalledGlobs() {
    std::ifstream file("/usr/share/mime/globs2", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> globs;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // A last line with no newline is still read.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        // Skips blank lines, comments and lines with fewer than two colons.
        if (line.empty() || line[0] == '#' || second == std::string::npos) continue;
        // With no third colon, find gives npos and the length wraps to a huge count, which substr
        // clamps to the rest of the line.
        globs.push_back(line.substr(second + 1, line.find(':', second + 1) - second - 1));
    }
    return globs;
}

}  // namespace

TEST(GlobMatch, AgreesWithTheLibraryOnEveryInstalledGlob) {
    const CLocale locale;
    const std::vector<std::string> globs = InstalledGlobs();
    // A missing file reads as empty text and yields no globs.
    if (globs.empty()) GTEST_SKIP() << "no /usr/share/mime/globs2 (shared-mime-info is not installed)";
    std::vector<std::string> names = {
        "",          "a",        ".",         "readme",      "README",  "readme.txt", "makefile.am", "makefile",
        "libz.so.1", "libz.so.", "libz.so.x", "x.anim1",     "x.anim0", "x.animj",    "x.[1-9]",     "x.7",
        "x.77",      "x~",       "~",         "file,v",      "50%",     "001.vdr",    "01.vdr",      "sconscript.py",
        "x.tar.gz",  "ü.pdf",    "x.pdf\xff", "a*b?c[d]e\\f"};
    // Each glob itself, and each with a letter in front and behind.
    for (const std::string& glob : globs) {
        // The glob taken literally, as a name, puts its own '*', '[' and '\' into names.
        names.push_back(glob);
        // A letter in front and one behind test anchoring at both ends: "*.pdf" matches "x*.pdf"
        // but not "*.pdfx".
        names.push_back("x" + glob);
        names.push_back(glob + "x");
    }
    std::size_t matched = 0;
    for (const std::string& glob : globs) {
        for (const std::string& name : names) {
            const bool expected = LibraryMatches(glob, name);
            matched += expected ? 1 : 0;
            // ASSERT stops at the first disagreement rather than reporting it across thousands of
            // pairs.
            ASSERT_EQ(GlobMatches(glob, name), expected) << glob << " against " << name;
        }
    }
    // Shows the names actually hit the globs, so agreement is not just both saying no.
    EXPECT_GT(matched, globs.size());
}

TEST(GlobMatch, AgreesWithTheLibraryOnTheSyntaxCorners) {
    const CLocale locale;
    const std::pair<const char*, const char*> corners[] = {
        {"[]a]x", "]x"},        {"[!]]", "]"},
        {"[!]]", "a"},          {"[^a]", "b"},
        {"[a-]", "-"},          {"[z-a]", "m"},
        {"[]-a]", "^"},         {"[--a]", "-"},
        {"[a-c-e]", "-"},       {"[a-\\]]", "]"},
        {"[\\]]", "]"},         {"a[bc", "a[bc"},
        {"[a-", "[a-"},         {"[a-", "x"},
        {"[!", "[!"},           {"[[**", "[[x"},
        {"x\\", "x\\"},         {"x\\", "x"},
        {"\\*", "*"},           {"\\*", "a"},
        {"*\\", "a\\"},         {"[\\", "[\\"},
        {"*.[!0-9]", "a.b"},    {"?", "\xC3\xA9"},
        {"??", "\xC3\xA9"},     {"*[!\xC3\xA9]", "note.\xC4\xA9"},
        {"[\xC3\xA9]", "\xA9"}, {"*", ".hidden"},
        {"*", "a/b"},           {"?x", "/x"},
        {"a*b*c", "abbbc"},     {"a*b*c", "acb"},
        {"*a", "aaa"},          {"[a-z]", "\xE9"},
    };
    for (const auto& [pattern, name] : corners) {
        EXPECT_EQ(GlobMatches(pattern, name), LibraryMatches(pattern, name)) << pattern << " against " << name;
    }
    // Patterns and names of the syntax's own characters, by chance, beyond
    // what a table holds. Character classes are left out: the database has
    // none and the matcher does not read them.
    const std::string alphabet = "ab-]![^\\*?z.\xE9";
    // A fixed seed makes every run draw the same cases.
    std::mt19937 random(7);
    std::size_t matched = 0;
    for (int n = 0; n < 300000; ++n) {
        std::string pattern;
        std::string name;
        // Patterns of 0 to 7 characters and names of 0 to 6.
        for (std::size_t i = random() % 8; i > 0; --i) pattern += alphabet[random() % alphabet.size()];
        for (std::size_t i = random() % 7; i > 0; --i) name += alphabet[random() % alphabet.size()];
        // Within this alphabet, which has no ':' or '=', only "[." can open a bracketed class
        // form.
        if (pattern.find("[.") != std::string::npos) continue;
        const bool expected = LibraryMatches(pattern, name);
        matched += expected ? 1 : 0;
        ASSERT_EQ(GlobMatches(pattern, name), expected) << pattern << " against " << name;
    }
    // Requires enough matches among the random cases that agreement is not mostly on misses.
    EXPECT_GT(matched, 5000U);
}
