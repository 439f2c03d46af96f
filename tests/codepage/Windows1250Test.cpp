#include "codepage/Windows1250.h"

#include <gtest/gtest.h>

namespace {

struct Conversion {
    const char* utf8;
    std::optional<std::string> bytes;
};

TEST(Windows1250, ConvertsEachCharacterToOneByteOrRefuses) {
    const Conversion cases[] = {
        {"abc", std::string("abc")},
        {"", std::string()},
        {"Kľúč", std::string("K\xBE\xFA\xE8")},
        {"Schlűssel", std::string("Schl\xFBssel")},
        {"Őő", std::string("\xD5\xF5")},
        {"€", std::string("\x80")},
        {"ü", std::string("\xFC")},
        {"日本", std::nullopt},         // outside the code page
        {"a\xC3", std::nullopt},        // truncated sequence
        {"\xC0\xAF", std::nullopt},     // overlong form
        {"\xED\xA0\x80", std::nullopt}  // surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWindows1250(c.utf8), c.bytes) << "input: " << c.utf8;
    }
}

TEST(Windows1250, EveryDefinedByteRoundTripsThroughUtf8) {
    int undefined = 0;
    for (int value = 1; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const std::string utf8 = Windows1250ToUtf8(byte);
        const auto back = Utf8ToWindows1250(utf8);
        if (!back) {
            ++undefined;
            EXPECT_EQ(utf8, "\xEF\xBF\xBD") << "byte " << value;
            continue;
        }
        EXPECT_EQ(*back, byte) << "byte " << value;
    }
    EXPECT_EQ(undefined, 5);  // 0x81, 0x83, 0x88, 0x90, 0x98
}

TEST(Windows1250, RepresentableCharacters) {
    EXPECT_TRUE(IsWindows1250Representable(U'A'));
    EXPECT_TRUE(IsWindows1250Representable(U'ő'));
    EXPECT_TRUE(IsWindows1250Representable(U'÷'));
    EXPECT_FALSE(IsWindows1250Representable(U'ø'));
    EXPECT_FALSE(IsWindows1250Representable(0));
    EXPECT_FALSE(IsWindows1250Representable(U'Ж'));
}

}  // namespace
