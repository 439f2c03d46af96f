#include "lang/CauseTextTable.h"

#include <gtest/gtest.h>

#include <string_view>

#include "lang/TextTable.h"

namespace {

std::size_t Placeholders(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++count;
    return count;
}

struct Language {
    const char* name;
    UiLanguage id;
    const TextTable& texts;
};

const Language kLanguages[] = {
    {"English", UILANG_ENGLISH, g_textEnglish},
    {"Slovak", UILANG_SLOVAK, g_textSlovak},
    {"German", UILANG_GERMAN, g_textGerman},
};

// A translation that loses a "{}" loses the figure or name the user needs.
TEST(CauseTextTables, EveryLanguageHasEveryCauseWithItsPlaceholders) {
    for (const auto& [name, id, texts] : kLanguages) {
        const CauseTextTable* causes = CauseTextsOf(id);
        ASSERT_NE(causes, nullptr) << name;
        for (int slot = 0; slot < CAUSE_SLOT_COUNT; ++slot) {
            EXPECT_FALSE((*causes)[slot].empty()) << name << " slot " << slot;
            EXPECT_EQ(Placeholders((*causes)[slot]), Placeholders(g_causeTextEnglish[slot])) << name << " " << slot;
        }
    }
    EXPECT_EQ(CauseTextsOf(UILANG_NONE), nullptr);
}

// A temporary file left behind replaces the promise that nothing changed,
// which the failures of the main table end with, word for word.
TEST(CauseTextTables, TheFailuresOfEachLanguageEndWithItsNothingChanged) {
    for (const auto& [name, id, texts] : kLanguages) {
        const std::string& nothingChanged = (*CauseTextsOf(id))[CAUSE_NOTHING_CHANGED];
        for (const TextSlot slot : {TXT_IO_FAILED, TXT_STOPPED}) {
            EXPECT_TRUE(texts[slot].ends_with(" " + nothingChanged)) << name << " slot " << slot;
        }
    }
}

}  // namespace
