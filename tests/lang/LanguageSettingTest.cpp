#include "lang/LanguageSetting.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// The read buffer as the program fills it: cleared, then the stored bytes.
std::array<std::uint8_t, kLanguageSettingBufferSize> BufferHolding(const char* stored) {
    std::array<std::uint8_t, kLanguageSettingBufferSize> buffer{};
    std::memcpy(buffer.data(), stored, std::strlen(stored));
    return buffer;
}

TEST(LanguageSetting, RecognisesEveryLanguageWithOneLetterInPlace) {
    struct Case {
        const char* stored;
        std::vector<UiLanguage> expected;
    };
    const Case cases[] = {
        {"", {}},  // also a value that could not be read: the buffer stays cleared
        {"svk", {UILANG_SLOVAK}},
        {"eng", {UILANG_ENGLISH}},
        {"deu", {UILANG_GERMAN}},
        {"ENG", {}},  // bytes compare case-sensitively
        {"sk", {UILANG_SLOVAK}},
        {"xng", {UILANG_ENGLISH}},
        {"xxu", {UILANG_GERMAN}},
        {"xvx", {UILANG_SLOVAK}},
        {"seg", {UILANG_SLOVAK, UILANG_ENGLISH, UILANG_GERMAN}},
        {"den", {UILANG_GERMAN}},  // 'n' counts only in the second place
        {"xxxsvk", {}},            // only the first three bytes decide
        {"e\xFF\x80", {UILANG_ENGLISH}},
    };
    for (const auto& c : cases) {
        const auto buffer = BufferHolding(c.stored);
        EXPECT_EQ(LanguagesRecognised(buffer.data()), c.expected) << "stored: \"" << c.stored << '"';
    }
    EXPECT_TRUE(LanguagesRecognised(nullptr).empty());
}

TEST(LanguageSetting, EachWrittenCodeReadsBackAsItsOwnLanguageOnly) {
    for (UiLanguage language : {UILANG_SLOVAK, UILANG_ENGLISH, UILANG_GERMAN}) {
        const std::string code(LanguageCode(language));
        ASSERT_EQ(code.size(), 3u) << language;
        const auto buffer = BufferHolding(code.c_str());
        EXPECT_EQ(LanguagesRecognised(buffer.data()), std::vector<UiLanguage>{language}) << code;
    }
    EXPECT_TRUE(LanguageCode(UILANG_NONE).empty());
}

TEST(UiLanguage, NoLanguageOwnsNothing) {
    for (UiLanguage language : {UILANG_NONE, static_cast<UiLanguage>(4), static_cast<UiLanguage>(-1)}) {
        EXPECT_EQ(BuiltInTextTable(language), nullptr) << language;
        EXPECT_EQ(MenuIdOf(language), 0) << language;
        EXPECT_EQ(HelpDialogIdOf(language), 0) << language;
    }
}

}  // namespace
