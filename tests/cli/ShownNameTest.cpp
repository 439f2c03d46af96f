// Names as zenfil-cli prints them: quoted only where a byte would act on the
// terminal or is not UTF-8, and quoted so that the shell reads back the very
// bytes of the name.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/DisplayColumns.h"
#include "cli/ShownName.h"

namespace {

// A name and the form ShownName must print for it; where both are equal, nothing in the name needs
// quoting.
struct NameCase {
    std::string name;
    std::string shown;
};

// Control bytes, DEL, C1 controls, bytes that are not valid UTF-8 and the right-to-left override
// are written as $'\octal' runs, and the rest goes in single quotes. A quote inside the name
// becomes '\'', as in "it's\t" giving 'it' \' 's' $'\t'.
const NameCase kNameCases[] = {
    {"plan.txt", "plan.txt"},
    {"a b/c-d_e.txt", "a b/c-d_e.txt"},
    {"Žltý kôň.txt", "Žltý kôň.txt"},
    {"日本語.txt", "日本語.txt"},
    {"", ""},
    {"a\nb", "'a'$'\\n''b'"},
    {"\x1b]0;title\x07.txt", "$'\\033'']0;title'$'\\a''.txt'"},
    {"caf\xE9.txt", "'caf'$'\\351''.txt'"},
    {"ab\xC3", "'ab'$'\\303'"},
    {"it's\t", "'it'\\''s'$'\\t'"},
    {"\r\n", "$'\\r\\n'"},
    {"del\x7F", "'del'$'\\177'"},
    {"csi\xC2\x9B", "'csi'$'\\302\\233'"},
    {"\xE2\x80\xAEtxt.exe", "$'\\342\\200\\256''txt.exe'"},
};

// What bash makes of the shown form, as a user would paste it.
std::string ReadByShell(const std::string& shown) {
    // mkstemp replaces the XXXXXX in place, so the template must be a writable array.
    char script[] = "/tmp/zenfil-shown-name-XXXXXX";
    const int file = ::mkstemp(script);
    if (file < 0) return "<no script>";
    // The shown form is left unquoted after printf %s, so bash's own quote removal yields the
    // bytes and printf adds no interpretation of its own.
    const std::string line = "printf %s " + shown + "\n";
    const bool written = ::write(file, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(file);
    std::string out = written ? "" : "<not written>";
    // The script is run by bash, because popen's /bin/sh need not understand $'...' quoting.
    if (FILE* pipe = written ? ::popen(("bash " + std::string(script)).c_str(), "r") : nullptr) {
        char chunk[256];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
        ::pclose(pipe);
    }
    ::unlink(script);
    // The marker strings returned on failure cannot match any name the tests use.
    return out;
}

TEST(ShownName, EscapesWhatActsOnTheTerminalAndNothingElse) {
    for (const NameCase& c : kNameCases) {
        EXPECT_EQ(ShownName(c.name), c.shown) << c.name;
    }
}

TEST(ShownName, TheShellReadsTheQuotedFormBackAsTheNameItself) {
    if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "needs bash";
    for (const NameCase& c : kNameCases) {
        // Plain forms are meant for the terminal, not the shell: "a b/c-d_e.txt" would be split at
        // its space.
        if (c.name == c.shown) continue;
        EXPECT_EQ(ReadByShell(c.shown), c.name) << c.shown;
    }
}

TEST(ShownName, EveryShownFormIsPrintableUtf8OnOneLine) {
    std::string everyByte;
    // Bytes 1 to 255, leaving out NUL.
    for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    const std::string shown = ShownName(everyByte);
    for (const char byte : shown) {
        const auto value = static_cast<unsigned char>(byte);
        EXPECT_TRUE(value >= 0x20 && value != 0x7F) << "byte " << int{value};
    }
    EXPECT_EQ(ReadByShell(shown), everyByte);
}

TEST(DisplayColumns, WideCharactersTakeTwoAndMarksNone) {
    struct Case {
        std::string text;
        std::size_t columns;
    };
    // A letter with a combining accent is one column, each byte that is not UTF-8 counts as one
    // column, and fullwidth forms take two.
    const Case cases[] = {
        {"abc", 3},       {"Ťažký", 5},    {"日本語", 6}, {"한국", 4}, {"😀x", 3},
        {"e\xCC\x81", 1}, {"\xFF\xFE", 2}, {"ＡＢ", 4},   {"…", 1},    {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayColumns(c.text), c.columns) << c.text;
}

TEST(DisplayColumns, TheEndOfATextIsKeptWithinTheColumnsAndNeverSplitsACharacter) {
    struct Case {
        std::string text;
        std::size_t columns;
        std::string kept;
    };
    // The "…" takes one column: "日本語.txt" at 8 keeps …语.txt (1 + 2 + 4 = 7), because 本 would make
    // 9; with "😀😀" at 2, the … plus one emoji would need 3, so only … is left.
    const Case cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdef", 4, "…def"},
        {"日本語.txt", 10, "日本語.txt"},
        {"日本語.txt", 9, "…本語.txt"},
        {"日本語.txt", 8, "…語.txt"},
        {"日本語.txt", 7, "…語.txt"},
        {"😀😀", 3, "…😀"},
        {"😀😀", 2, "…"},
        {"abc", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LastColumns(c.text, c.columns), c.kept) << c.text << " in " << c.columns;
        EXPECT_LE(DisplayColumns(LastColumns(c.text, c.columns)), c.columns);
    }
}

}  // namespace
