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

// A key's bytes must exist only where their owner wipes them: made in the
// caller's buffer, which keeps its place while it has room, and gone from it
// when a character further on refuses the key.
TEST(Windows1250, AKeyIsMadeInTheCallersBufferAndWipedFromItWhenRefused) {
    for (const std::size_t room : {std::size_t{4}, std::size_t{64}}) {  // within the string itself, and on the heap
        SCOPED_TRACE(room);
        std::string bytes;
        bytes.reserve(room);
        const char* const buffer = bytes.data();

        ASSERT_TRUE(Utf8ToWindows1250("Kľúč", bytes));
        EXPECT_EQ(bytes, std::string("K\xBE\xFA\xE8"));
        EXPECT_EQ(bytes.data(), buffer) << "moved to another buffer, the key's bytes stay in the old one";

        EXPECT_FALSE(Utf8ToWindows1250("Kľúč日", bytes));
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(bytes.data(), buffer);
        // Past the end, within the room the buffer still owns.
        EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0')) << "the key's head is still there";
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
