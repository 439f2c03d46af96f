// The wrong-key check on small files of the kinds users encipher, each
// deciphered with the right key and with the ways a key is mistyped.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/CipherKey.h"
#include "cipher/KeyedTransform.h"
#include "codepage/Windows1250.h"
#include "keycheck/KeyCheck.h"
#include "keycheck/KindDescription.h"
#include "keycheck/MagicTypes.h"
#include "keycheck/TextLikeness.h"

namespace {

using namespace std::string_literals;

constexpr const char* kRightKey = "Tajné Heslo7";

struct Fixture {
    const char* name;
    std::string content;
};

// The text as UTF-16 with its byte order mark, as some editors save it.
std::string Utf16WithMark(std::string_view utf8, bool bigEndian) {
    std::string wide = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    char32_t character = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        pos += DecodeUtf8(utf8.substr(pos), character);
        const char high = static_cast<char>(character >> 8);
        const char low = static_cast<char>(character & 0xFF);
        wide += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return wide;
}

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// What each kind begins with, then enough of a body for its bytes to count.
std::vector<Fixture> Fixtures() {
    const std::string slovak =
        "Dobrý deň, posielam vám správu o tom, čo sme robili v piatok. Ťažké úlohy sme nechali na pondelok, "
        "ľahšie sme dokončili. Žiadne problémy, len trochu únavy.\n";
    std::string binaryBody;
    for (int i = 0; i < 3000; ++i) binaryBody += static_cast<char>((i * 131 + i / 7) & 0xFF);
    return {
        {"picture.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0"s + binaryBody},
        {"report.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n" + binaryBody},
        {"archive.gz", "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03"s + binaryBody},
        {"notes-utf8.txt", Repeated(slovak, 6)},
        {"notes-1250.txt", *Utf8ToWindows1250(Repeated(slovak, 6))},
    };
}

struct KeyCase {
    const char* mistake;
    const char* key;
};

const KeyCase kMistypedKeys[] = {
    {"one character wrong", "Tajné Heslo8"}, {"the case of a letter", "tajné Heslo7"},
    {"a character missing", "Tajné Helo7"},  {"a character extra", "Tajné Hesslo7"},
    {"two swapped", "Tanjé Heslo7"},         {"an accent left out", "Tajne Heslo7"},
    {"another key", "úplne iný kľúč"},
};

std::vector<std::uint8_t> Enciphered(const std::string& content) {
    std::vector<std::uint8_t> bytes(content.begin(), content.end());
    KeyedTransform::Enciphering(*CipherKey::FromTypedText(kRightKey)).Apply(bytes.data(), bytes.data(), bytes.size());
    return bytes;
}

KeyCheckResult Check(const char* name, const std::vector<std::uint8_t>& enciphered, const char* key) {
    return CheckKeyOnHead(name, enciphered, *CipherKey::FromTypedText(key));
}

TEST(KeyCheck, TheRightKeyPassesAndEveryMistypedKeyIsCaught) {
    for (const Fixture& fixture : Fixtures()) {
        const std::vector<std::uint8_t> enciphered = Enciphered(fixture.content);
        const KeyCheckResult right = Check(fixture.name, enciphered, kRightKey);
        EXPECT_EQ(right.verdict, KeyVerdict::LooksRight) << fixture.name;
        for (const KeyCase& typed : kMistypedKeys) {
            const KeyCheckResult wrong = Check(fixture.name, enciphered, typed.key);
            EXPECT_EQ(wrong.verdict, KeyVerdict::LooksWrong) << fixture.name << ", " << typed.mistake;
            EXPECT_EQ(wrong.expectedType, right.expectedType) << fixture.name;
        }
    }
}

TEST(KeyCheck, ANameThatSaysNothingSetsNoExpectation) {
    const std::vector<std::uint8_t> enciphered = Enciphered(Fixtures()[0].content);
    for (const char* name : {"picture", "picture.bin", "picture.qqqzzz"}) {
        for (const char* key : {kRightKey, kMistypedKeys[0].key}) {
            EXPECT_EQ(Check(name, enciphered, key).verdict, KeyVerdict::NoExpectation) << name;
        }
    }
    EXPECT_EQ(Check("empty.png", {}, kMistypedKeys[0].key).verdict, KeyVerdict::NoExpectation);
}

// A docx is a zip, an icon file may hold a PNG: bytes of another known kind
// are a misnamed file, not a wrong key.
TEST(KeyCheck, BytesOfAnotherKnownKindAreNoSignOfAWrongKey) {
    const std::vector<std::uint8_t> png = Enciphered(Fixtures()[0].content);
    EXPECT_EQ(Check("favicon.ico", png, kRightKey).verdict, KeyVerdict::LooksRight);
    EXPECT_EQ(Check("favicon.ico", png, kMistypedKeys[0].key).verdict, KeyVerdict::LooksWrong);
}

TEST(TextLikeness, TextOfEveryKindPassesAndByteSoupDoesNot) {
    const std::string source = "int main(int argc, char** argv) {\n    return argc > 1 ? 0 : 1;  // usage\n}\n";
    const std::string german = "Größere Änderungen müssen über die Schnittstelle laufen, sagte Jürgen.\n";
    for (const std::string& text : {source, Repeated(german, 3), *Utf8ToWindows1250(Repeated(german, 3)),
                                    Utf16WithMark(Repeated(german, 3), false), Utf16WithMark(Repeated(german, 3), true),
                                    std::string("{\"name\": \"zenfil\", \"version\": [2, 3, 0]}\n")}) {
        EXPECT_TRUE(LooksLikeText({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})) << text;
    }
    // Korean in EUC-KR: each character two bytes of the upper half.
    const std::string korean = Repeated(
        "\xC7\xD1\xB1\xB9\xBE\xEE \xB9\xAE\xC0\xE5\xC0\xBA \xC0\xCC\xB7\xB8\xB0\xD4 \xBE\xB9\xB4\xCF\xB4\xD9. "
        "\xBF\xEC\xB8\xAE\xB4\xC2 \xC6\xC4\xC0\xCF\xC0\xBB \xBE\xCF\xC8\xA3\xC8\xAD\xC7\xCF\xB0\xED \xB4\xD9\xBD\xC3 "
        "\xC7\xAE\xBE\xEE \xBA\xBE\xB4\xCF\xB4\xD9. ",
        3);
    EXPECT_TRUE(LooksLikeText({reinterpret_cast<const std::uint8_t*>(korean.data()), korean.size()}));
    // What a key that differs only in the top bits makes of text: its letters
    // moved into the upper half, words of every length.
    std::string flipped = Repeated("The quick brown fox jumps over the lazy dog, then it rests a while. ", 4);
    for (char& c : flipped) {
        if (std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
    }
    EXPECT_FALSE(LooksLikeText({reinterpret_cast<const std::uint8_t*>(flipped.data()), flipped.size()}));
    std::vector<std::uint8_t> soup(4000);
    for (std::size_t i = 0; i < soup.size(); ++i) soup[i] = static_cast<std::uint8_t>((i * 37 + 11) % 251 + 1);
    EXPECT_FALSE(LooksLikeText(soup));
    // A byte order mark makes no soup text.
    soup[0] = 0xFF;
    soup[1] = 0xFE;
    EXPECT_FALSE(LooksLikeText(soup));
}

TEST(KindDescription, NamesTheKindInTheInterfaceLanguage) {
    EXPECT_EQ(KindPhrase("image/png", UILANG_ENGLISH), "a PNG image");
    EXPECT_EQ(KindPhrase("image/svg+xml", UILANG_ENGLISH), "an SVG image");
    EXPECT_EQ(KindPhrase("image/png", UILANG_SLOVAK), "Obrázok PNG");
    EXPECT_EQ(KindPhrase("image/png", UILANG_GERMAN), "PNG-Bild");
    EXPECT_EQ(KindPhrase("application/x-no-such-kind", UILANG_GERMAN), "application/x-no-such-kind");
    EXPECT_EQ(CommentInTypeFile("<comment>a &amp; b</comment>", ""), "a & b");
}

TEST(MagicTypes, ReadsTheSectionNamesPastBinaryRules) {
    // The first rule's value and mask hold a line end and a bracket, as
    // binary values may.
    const std::string magic =
        "MIME-Magic\0\n[50:image/png]\n>0=\0\x02\n[&0\n\n"s + "[60:application/x-test]\n>4=\0\x01Z&\xFF~2+8\n"s;
    EXPECT_EQ(MagicSectionTypes(magic), (std::set<std::string>{"image/png", "application/x-test"}));
    EXPECT_TRUE(MagicSectionTypes("not a magic file").empty());
}

// A header whose line does not end in its bracket is broken: the reading
// stops there, as at any broken rule, instead of taking the lines up to the
// next section's bracket for a type's name. (The first row is the input the
// fuzzer found it with.)
TEST(MagicTypes, AHeaderThatDoesNotCloseOnItsLineEndsTheReading) {
    struct Case {
        std::string magic;
        std::set<std::string> types;
    };
    const Case cases[] = {
        {"MIME-Magic\0\n[90:1>0=\0\x03"
         "abc\n[50:image/x-demo]\n>2089'=\0\nStarWriter\n"s,
         {}},
        {"MIME-Magic\0\n[50:image/png]\n>0=\0\x01x\n[60:text/x-broken\n[70:text/x-after]\n>0=\0\x01y\n"s,
         {"image/png"}},
        {"MIME-Magic\0\n[50:image/png]\n>0=\0\x01x\n[60:text/x-unended"s, {"image/png"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MagicSectionTypes(c.magic), c.types) << c.magic;
}

}  // namespace
