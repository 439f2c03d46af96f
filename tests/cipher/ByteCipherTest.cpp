#include <gtest/gtest.h>

#include <set>

#include "cipher/ByteCipher.h"

namespace {

// Keys of the shortest and the longest accepted length, with bytes on both
// sides of 0x80.
const CipherKey kShortKey("\x9a\x41\xe8");
const CipherKey kLongKey("\xe1\x01zenfil\xff\x80\x7f key \x9e\xe8\xbe\x8a\x20");

TEST(ByteCipherTest, DecipherUndoesEncipherForEveryValue) {
    for (const CipherKey* key : {&kShortKey, &kLongKey}) {
        SCOPED_TRACE(key->Length());
        std::set<std::uint8_t> results;
        for (unsigned v = 0; v < 256; ++v) {
            const auto value = static_cast<std::uint8_t>(v);
            const std::uint8_t enciphered = EncipherByte(value, *key);
            results.insert(enciphered);
            EXPECT_EQ(DecipherByte(enciphered, *key), value) << "value " << v;
            EXPECT_EQ(EncipherByte(DecipherByte(value, *key), *key), value) << "value " << v;
        }
        EXPECT_EQ(results.size(), 256u) << "the transform must be a permutation";
    }
}

// Worked by hand from the definition: nibbles swapped, passes of XOR k[j]
// and add k[j+1] with the terminating zero as the last addend, XOR 0x0E.
// A cyclic key or a missing last pass gives other bytes.
TEST(ByteCipherTest, MatchesHandWorkedVectors) {
    struct Vector {
        const char* key;
        std::uint8_t plain;
        std::uint8_t enciphered;
    };
    const Vector vectors[] = {
        {"abc", 0x00, 0x69}, {"abc", 0xA5, 0x0F}, {"\x9a\xe8\xe1", 0x12, 0xC3},  // "ščá" in Windows-1250
    };
    for (const Vector& v : vectors) {
        const CipherKey key(v.key);
        EXPECT_EQ(EncipherByte(v.plain, key), v.enciphered) << "key " << v.key;
        EXPECT_EQ(DecipherByte(v.enciphered, key), v.plain) << "key " << v.key;
    }
}

TEST(ByteCipherTest, TablesHoldTheByteResults) {
    const ByteTable encipher = BuildEncipherTable(kLongKey);
    const ByteTable decipher = BuildDecipherTable(kLongKey);
    for (unsigned v = 0; v < 256; ++v) {
        const auto value = static_cast<std::uint8_t>(v);
        EXPECT_EQ(encipher[v], EncipherByte(value, kLongKey)) << "value " << v;
        EXPECT_EQ(decipher[v], DecipherByte(value, kLongKey)) << "value " << v;
    }
}

TEST(CipherKeyTest, TypedTextBecomesWindows1250Bytes) {
    const std::optional<CipherKey> key = CipherKey::FromTypedText("šČá Ő€");
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->Bytes(), "\x9a\xc8\xe1\x20\xd5\x80");
    EXPECT_EQ(key->Length(), 6u);
    EXPECT_EQ(key->At(6), 0) << "the terminating zero is the last addend";
}

TEST(CipherKeyTest, RefusesTextTheCodePageCannotHold) {
    for (const char* text : {"ab日c", "keyñ", "\xff\xfe\x61",
                             "ab\x00"
                             "c"}) {
        EXPECT_FALSE(CipherKey::FromTypedText(std::string_view(text, 4)).has_value()) << text;
    }
}

}  // namespace
