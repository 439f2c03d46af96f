#include "lang/TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "codepage/Windows1250.h"

namespace {

struct NamedTable {
    const char* name;
    const TextTable& table;
};

const NamedTable kTables[] = {
    {"English", g_textEnglish},
    {"Slovak", g_textSlovak},
    {"German", g_textGerman},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

TEST(TextTables, EverySlotHasAText) {
    for (const auto& [name, table] : kTables) {
        for (int slot = 0; slot < TXT_SLOT_COUNT; ++slot) {
            EXPECT_FALSE(table[slot].empty()) << name << " slot " << slot;
        }
    }
}

TEST(TextTables, CurrentTableStartsEmpty) {
    for (const auto& text : g_textCurrent) EXPECT_TRUE(text.empty());
}

TEST(TextTables, OnlyGermanOpenErrorEndsInABlank) {
    for (const auto& [name, table] : kTables) {
        for (int slot = 0; slot < TXT_SLOT_COUNT; ++slot) {
            std::string_view text = table[slot];
            if (text.empty()) continue;
            EXPECT_FALSE(IsBlank(text.front())) << name << " slot " << slot;
            if (&table == &g_textGerman && slot == TXT_OPEN_ERROR) {
                ASSERT_GE(text.size(), 2u);
                EXPECT_EQ(text.substr(text.size() - 2), ". ") << "exactly one blank after the stop";
                continue;
            }
            EXPECT_FALSE(IsBlank(text.back())) << name << " slot " << slot;
        }
    }
}

// Captions mark their access key with one "&"; the key label and every text
// shown as a message or status must not, or a letter would vanish.
TEST(TextTables, AmpersandsMarkOneAccessKeyInCaptionsOnly) {
    for (const auto& [name, table] : kTables) {
        for (int slot = 0; slot < TXT_SLOT_COUNT; ++slot) {
            const std::string& text = table[slot];
            const auto count = std::count(text.begin(), text.end(), '&');
            const bool caption = slot <= TXT_END && slot != TXT_KEY;
            EXPECT_EQ(count, caption ? 1 : 0) << name << " slot " << slot << ": " << text;
            if (caption && count == 1) {
                const auto at = text.find('&');
                ASSERT_LT(at + 1, text.size()) << name << " slot " << slot;
                EXPECT_FALSE(IsBlank(text[at + 1])) << name << " slot " << slot;
            }
        }
    }
}

// The program's German spells ü and ö as ű and ő; an editor that
// "corrects" them would change what the user has always seen. The texts
// from the dedication on are plain modern German.
TEST(TextTables, TheProgramsOwnGermanKeepsItsLetters) {
    for (int slot = 0; slot < TXT_DEDICATION; ++slot) {
        const std::string& text = g_textGerman[slot];
        EXPECT_EQ(text.find("ü"), std::string::npos) << "slot " << slot << ": " << text;
        EXPECT_EQ(text.find("ö"), std::string::npos) << "slot " << slot << ": " << text;
        EXPECT_EQ(text.find("Ö"), std::string::npos) << "slot " << slot << ": " << text;
    }
}

// Every text must be writable in the program's code page: a decomposed
// accent or a look-alike character would not survive the conversion.
TEST(TextTables, EveryTextFitsTheCodePage) {
    for (const auto& [name, table] : kTables) {
        for (int slot = 0; slot < TXT_SLOT_COUNT; ++slot) {
            EXPECT_TRUE(Utf8ToWindows1250(table[slot])) << name << " slot " << slot;
        }
    }
}

}  // namespace
