#include "lang/CliTextTable.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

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
    for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++count;
    return count;
}

// A translation that loses a "{}" loses the option or name the user needs.
TEST(CliTextTables, EveryTranslationHasEveryTextWithItsPlaceholders) {
    for (const auto& [name, table] : kTranslations) {
        for (int slot = 0; slot < CLI_SLOT_COUNT; ++slot) {
            EXPECT_FALSE(table[slot].empty()) << name << " slot " << slot;
            EXPECT_EQ(Placeholders(table[slot]), Placeholders(g_cliTextEnglish[slot])) << name << " slot " << slot;
        }
    }
}

TEST(CliTextTables, EveryHelpNamesEveryOptionAndBothCommands) {
    for (const auto& [name, table] : {NamedTable{"English", g_cliTextEnglish}, kTranslations[0], kTranslations[1]}) {
        for (const char* word : {"zenfil-cli encrypt", "zenfil-cli decrypt", "-k, --key-file", "--lang", "-q, --quiet",
                                 "-h, --help", "-V, --version", " sk", " en", " de", "130", "143"}) {
            EXPECT_NE(table[CLI_HELP].find(word), std::string::npos) << name << " help lacks " << word;
        }
    }
}

TEST(CliTextTables, EachLanguageHasItsTableAndNoneSpeaksEnglish) {
    EXPECT_EQ(&CliTextsOf(UILANG_SLOVAK), &g_cliTextSlovak);
    EXPECT_EQ(&CliTextsOf(UILANG_ENGLISH), &g_cliTextEnglish);
    EXPECT_EQ(&CliTextsOf(UILANG_GERMAN), &g_cliTextGerman);
    EXPECT_EQ(&CliTextsOf(UILANG_NONE), &g_cliTextEnglish);
    EXPECT_EQ(WithDetail("file {}: gone", "a.txt"), "file a.txt: gone");
    EXPECT_EQ(WithDetail("no detail", "a.txt"), "no detail");
}

}  // namespace
