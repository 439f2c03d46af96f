/*
 * Checks the command-line text tables against each other and against the window's texts. Every
 * translation must fill every slot and keep the English count of "{}" placeholders. Each help text
 * must name the commands and options. Every help or usage line must fit 80 columns. The version
 * line must read like the window's, and each language must select its own table.
 */
#include "lang/CliTextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "lang/CommandLineText.h"

namespace {

// Holds a reference to a table, so the loops compare the program's own tables and not copies.
struct NamedTable {
    const char* name;
    const CliTextTable& table;
};

const NamedTable kTranslations[] = {
    {"Slovak", g_cliTextSlovak},
    {"German", g_cliTextGerman},
};

std::size_t Placeholders(std::string_view text) {
    std::size_t count = 0;
    // The search resumes two bytes past each match, so "{}{}" counts 2 and "{{}}" counts 1.
    for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++count;
    return count;
}

// A translation that loses a "{}" loses the option or name the user needs.
TEST(CliTextTables, EveryTranslationHasEveryTextWithItsPlaceholders) {
    for (const auto& [name, table] : kTranslations) {
        for (int slot = 0; slot < CLI_SLOT_COUNT; ++slot) {
            EXPECT_FALSE(table[slot].empty()) << name << " slot " << slot;
            // English is the reference: each slot of a translation must carry exactly as many
            // placeholders as the English slot.
            EXPECT_EQ(Placeholders(table[slot]), Placeholders(g_cliTextEnglish[slot])) << name << " slot " << slot;
        }
    }
}

TEST(CliTextTables, EveryHelpNamesEveryOptionAndBothCommands) {
    // English joins the two translations here, so the help check covers all three tables.
    for (const auto& [name, table] : {NamedTable{"English", g_cliTextEnglish}, kTranslations[0], kTranslations[1]}) {
        for (const char* word : {"zenfil-cli encrypt", "zenfil-cli decrypt", "-k, --key-file", "--lang", "-q, --quiet",
                                 "-h, --help", "-V, --version", " sk", " en", " de", "129", "130", "131", "143"}) {
            EXPECT_NE(table[CLI_HELP].find(word), std::string::npos) << name << " help lacks " << word;
        }
    }
}

// Characters, not bytes: a line of Slovak or German is shorter on the
// screen than in UTF-8.
std::size_t Characters(std::string_view line) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. For example, "ä" is the
    // bytes C3 A4, and only C3 counts, giving 1.
    for (const char byte : line) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

// A terminal of 80 columns wraps a longer line in the middle of a word.
TEST(CliTextTables, NoLineOfAnyHelpOrUsageIsWiderThanATerminal) {
    for (const UiLanguage language : {UILANG_ENGLISH, UILANG_SLOVAK, UILANG_GERMAN}) {
        const CommandLineText& window = CommandLineTextFor(language);
        const CliTextTable& cli = CliTextsOf(language);
        for (const std::string_view text : {std::string_view(cli[CLI_HELP]), std::string_view(cli[CLI_TRY_HELP]),
                                            std::string_view(window.usage), std::string_view(window.help)}) {
            std::size_t start = 0;
            while (start < text.size()) {
                // When no newline follows, find returns npos and min clips it to the end. A text
                // ending in "\n" sets start past its size, so no empty last line is checked.
                const std::size_t end = std::min(text.find('\n', start), text.size());
                const std::string_view line = text.substr(start, end - start);
                EXPECT_LE(Characters(line), 80u) << "language " << language << ": " << line;
                start = end + 1;
            }
        }
    }
}

// Both programs answer --version alike; only the name differs.
TEST(CliTextTables, TheVersionReadsAsTheWindowsDoes) {
    for (const UiLanguage language : {UILANG_ENGLISH, UILANG_SLOVAK, UILANG_GERMAN}) {
        char window[64];
        // The window's version text is itself the format, with the version number put in through
        // its conversion.
        std::snprintf(window, sizeof window, CommandLineTextFor(language).version, "2.3.0");
        const std::string cli = WithDetail(CliTextsOf(language)[CLI_VERSION], "2.3.0") + "\n";
        // The window's line starts with the six-letter program name. That name is cut off and the
        // command-line name put in front, and the rest, down to the newline, must match.
        EXPECT_EQ(cli, "zenfil-cli" + std::string(window).substr(std::string_view("Zenfil").size()));
    }
}

TEST(CliTextTables, EachLanguageHasItsTableAndNoneSpeaksEnglish) {
    EXPECT_EQ(&CliTextsOf(UILANG_SLOVAK), &g_cliTextSlovak);
    EXPECT_EQ(&CliTextsOf(UILANG_ENGLISH), &g_cliTextEnglish);
    EXPECT_EQ(&CliTextsOf(UILANG_GERMAN), &g_cliTextGerman);
    // Without a language, the English table is used.
    EXPECT_EQ(&CliTextsOf(UILANG_NONE), &g_cliTextEnglish);
    EXPECT_EQ(WithDetail("file {}: gone", "a.txt"), "file a.txt: gone");
    // A text without "{}" comes back unchanged, and the detail is dropped.
    EXPECT_EQ(WithDetail("no detail", "a.txt"), "no detail");
}

}  // namespace
