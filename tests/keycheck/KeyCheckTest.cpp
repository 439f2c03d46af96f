// The wrong-key check on small files of the kinds users encipher, each
// deciphered with the right key and with the ways a key is mistyped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/ByteCipher.h"
#include "cipher/CipherKey.h"
#include "cipher/KeyedTransform.h"
#include "codepage/Windows1250.h"
#include "keycheck/Crc32.h"
#include "keycheck/KeyCheck.h"
#include "keycheck/KindDescription.h"
#include "keycheck/MagicTypes.h"
#include "keycheck/MimeGlobs.h"
#include "keycheck/TextBlemishes.h"
#include "keycheck/TextCosts.h"
#include "keycheck/TextLikeness.h"

namespace {

using namespace std::string_literals;

constexpr const char* kRightKey = "Tajné Heslo7";

struct Fixture {
    const char* name;
    std::string content;
    // A stream whose only mark is one byte value (a transport stream's sync
    // byte) cannot be told from a near key that keeps that value: many do.
    std::optional<std::uint8_t> onlyMark = std::nullopt;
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

// A sensor's log: digits, separators, hardly a letter.
std::string NumericTable() {
    std::string table;
    for (int row = 0; row < 60; ++row) {
        table += "2024-03-" + std::to_string(10 + row / 24) + " " + std::to_string(row % 24) + ":00," +
                 std::to_string(18 + row % 7) + "." + std::to_string(row * 37 % 100) + "," +
                 std::to_string(1000 + row * 13 % 40) + "\n";
    }
    return table;
}

// Packets of 188 bytes, each starting with the sync byte, then compressed
// video, which looks like random bytes.
std::string TransportStream() {
    std::minstd_rand random(188);
    std::string stream;
    for (int packet = 0; packet < 12; ++packet) {
        stream += "\x47\x01\x00"s + static_cast<char>(0x10 | (packet & 0x0F));
        for (int i = 0; i < 184; ++i) stream += static_cast<char>(random() & 0xFF);
    }
    return stream;
}

// Russian in ISO-8859-5: each letter one byte of the upper half.
std::string Iso8859Cyrillic(std::string_view utf8) {
    std::string bytes;
    char32_t character = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        pos += DecodeUtf8(utf8.substr(pos), character);
        bytes += static_cast<char>(character == 0x451 ? 0xF1 : character >= 0x410 ? character - 0x360 : character);
    }
    return bytes;
}

// Texts in the code pages older programs wrote, each saying which.
std::string CyrillicFeed() {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?>\n<rss><channel>\n" +
           Repeated("<item><title>" +
                        Iso8859Cyrillic("Отчёт за квартал готов, таблицы лежат в общей папке. Встретимся утром.") +
                        "</title></item>\n",
                    8) +
           "</channel></rss>\n";
}

std::string ShiftJisFeed() {
    // 日本語のテキストです。ニュースの一覧。
    const std::string japanese =
        "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x82\xC5\x82\xB7\x81\x42"
        "\x83\x6A\x83\x85\x81\x5B\x83\x58\x82\xCC\x88\xEA\x97\x97\x81\x42";
    return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<feed>\n" +
           Repeated("<entry><title>" + japanese + "</title></entry>\n", 10) + "</feed>\n";
}

// Korean in ISO-2022-KR: announced once, then Shift Out and Shift In around
// each run of double-byte characters, which are ASCII bytes.
std::string Iso2022Korean() {
    return "\x1B$)C" + Repeated("\x0EGQ19>n\x0F \x0E9.@e@:\x0F \x0E@L780T\x0F \x0E>9GO4Y\x0F.\n", 12);
}

// What each kind begins with, then enough of a body for its bytes to count.
std::string BigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A PNG's signature, its header chunk with its CRC, and the start of its
// compressed image data.
std::string PngHead(const std::string& imageData) {
    const std::string header = "IHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0"s;
    const std::uint32_t crc = Crc32({reinterpret_cast<const std::uint8_t*>(header.data()), header.size()});
    return "\x89PNG\r\n\x1a\n\0\0\0\r"s + header + BigEndian32(crc) +
           BigEndian32(static_cast<std::uint32_t>(imageData.size() + 4096)) + "IDAT" + imageData;
}

std::vector<Fixture> Fixtures() {
    const std::string slovak =
        "Dobrý deň, posielam vám správu o tom, čo sme robili v piatok. Ťažké úlohy sme nechali na pondelok, "
        "ľahšie sme dokončili. Žiadne problémy, len trochu únavy.\n";
    const std::string russian =
        "Добрый день! Отчёт за квартал готов, таблицы лежат в общей папке. Встретимся в понедельник утром.\n";
    const std::string greek =
        "Καλημέρα σας. Η αναφορά για τον προϋπολογισμό είναι έτοιμη, θα τα πούμε την Τρίτη το πρωί.\n";
    std::string binaryBody;
    for (int i = 0; i < 3000; ++i) binaryBody += static_cast<char>((i * 131 + i / 7) & 0xFF);
    return {
        {"letter-ru.txt", Repeated(russian, 8)},
        {"letter-el.txt", Repeated(greek, 8)},
        {"sensor.csv", NumericTable()},
        {"short-note.txt", "Kúpiť mlieko a chlieb, zavolať babke.\r\n\x1A"},
        {"clip.ts", TransportStream(), 0x47},
        {"disk.vhd", "conectix\0\0\0\x02\0\x01\0\0"s + std::string(500, '\0') + binaryBody},
        {"picture.png", PngHead(binaryBody)},
        {"report.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n" + binaryBody},
        {"archive.gz", "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03"s + binaryBody},
        {"notes-utf8.txt", Repeated(slovak, 6)},
        {"notes-1250.txt", *Utf8ToWindows1250(Repeated(slovak, 6))},
        {"feed-cyrillic.xml", CyrillicFeed()},
        {"feed-japanese.xml", ShiftJisFeed()},
        {"letter-korean.txt", Iso2022Korean()},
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

bool KeepsMark(const char* key, std::uint8_t mark) {
    const std::uint8_t enciphered = EncipherByte(mark, *CipherKey::FromTypedText(kRightKey));
    return DecipherByte(enciphered, *CipherKey::FromTypedText(key)) == mark;
}

TEST(KeyCheck, TheRightKeyPassesAndEveryMistypedKeyIsCaught) {
    for (const Fixture& fixture : Fixtures()) {
        const std::vector<std::uint8_t> enciphered = Enciphered(fixture.content);
        const KeyCheckResult right = Check(fixture.name, enciphered, kRightKey);
        EXPECT_EQ(right.verdict, KeyVerdict::LooksRight) << fixture.name;
        for (const KeyCase& typed : kMistypedKeys) {
            if (fixture.onlyMark && KeepsMark(typed.key, *fixture.onlyMark)) continue;
            const KeyCheckResult wrong = Check(fixture.name, enciphered, typed.key);
            EXPECT_EQ(wrong.verdict, KeyVerdict::LooksWrong) << fixture.name << ", " << typed.mistake;
            EXPECT_EQ(wrong.expectedType, right.expectedType) << fixture.name;
        }
    }
}

// Names the database does not know, or knows only as any bytes: the keys
// one typing mistake away tell, for text and for a kind with strong magic,
// and the near key itself is nowhere in the result. Another key altogether
// is no typing mistake: in text it moves the space, and that tells; in a
// PNG's compressed bytes nothing does.
TEST(KeyCheck, ANameThatSaysNothingIsHeldAgainstTheNearKeys) {
    const std::vector<Fixture> fixtures = Fixtures();
    const std::string text = fixtures[9].content;  // Slovak in UTF-8
    const std::string png = fixtures[6].content;
    struct Case {
        const char* name;
        std::string content;
        KeyVerdict anotherKey;
    };
    for (const Case& c :
         {Case{"poznamky", text, KeyVerdict::LooksWrong}, Case{"settings.ini", text, KeyVerdict::LooksWrong},
          Case{"picture", png, KeyVerdict::NoExpectation}, Case{"picture.bak", png, KeyVerdict::NoExpectation},
          Case{"picture.qqqzzz", png, KeyVerdict::NoExpectation}}) {
        const std::vector<std::uint8_t> enciphered = Enciphered(c.content);
        EXPECT_EQ(Check(c.name, enciphered, kRightKey).verdict, KeyVerdict::LooksRight) << c.name;
        for (const KeyCase& typed : kMistypedKeys) {
            const KeyCheckResult result = Check(c.name, enciphered, typed.key);
            const bool near = std::string_view(typed.mistake) != "another key";
            EXPECT_EQ(result.verdict, near ? KeyVerdict::LooksWrong : c.anotherKey) << c.name << ", " << typed.mistake;
            EXPECT_TRUE(result.expectedType.empty()) << c.name;
        }
    }
    EXPECT_EQ(Check("empty.png", {}, kMistypedKeys[0].key).verdict, KeyVerdict::NoExpectation);
    // A few bytes under such a name tell nothing, with any key.
    const std::vector<std::uint8_t> note = Enciphered("Meet at ten");
    for (const char* key : {kRightKey, kMistypedKeys[0].key, kMistypedKeys[6].key}) {
        EXPECT_EQ(Check("note.dat", note, key).verdict, KeyVerdict::NoExpectation) << key;
    }
}

std::string NoiseOf(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// Every fifth byte a random one, the rest the filler.
std::string RecordsPaddedWith(std::size_t size, char filler, unsigned seed) {
    std::mt19937 random(seed);
    std::string records(size, filler);
    for (std::size_t i = 0; i < size; i += 5) records[i] = static_cast<char>(random());
    return records;
}

// The transform moves byte values and keeps how often each occurs: a head
// whose most common byte is frequent but neither a text's space nor a
// binary's zero or 0xFF is a wrong key's, where the name promises nothing
// and no near key explains it. Random bytes have no such byte, and a
// short head says too little.
TEST(KeyCheck, AWrongKeyThatIsNoNearMissIsToldByTheByteItMadeMostCommon) {
    const char* anotherKey = kMistypedKeys[6].key;
    struct Case {
        const char* what;
        std::string content;
        KeyVerdict anotherKey;
    };
    const Case cases[] = {
        {"records padded with zeros", RecordsPaddedWith(8192, '\0', 1), KeyVerdict::LooksWrong},
        {"an image of erased flash", RecordsPaddedWith(8192, '\xFF', 2), KeyVerdict::LooksWrong},
        {"random bytes", NoiseOf(8192, 3), KeyVerdict::NoExpectation},
        {"a short one", RecordsPaddedWith(200, '\0', 5), KeyVerdict::NoExpectation},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> enciphered = Enciphered(c.content);
        if (c.content.size() >= 256) {
            EXPECT_NE(Check("records", enciphered, kRightKey).verdict, KeyVerdict::LooksWrong) << c.what;
        }
        EXPECT_EQ(Check("records", enciphered, anotherKey).verdict, c.anotherKey) << c.what;
    }
}

std::string Prose() {
    return Repeated(
        "The meeting moved to Thursday at nine. Remember to call the plumber about the kitchen sink,\n"
        "and bring the signed contract; the printer upstairs is still broken, so print it at home.\n"
        "Lunch is on us this week: sandwiches, soup and fruit for everyone who stays after the talk.\n",
        12);
}

std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::uint8_t> DecipheredHead(const std::vector<std::uint8_t>& enciphered, const std::string& key) {
    const ByteTable table = BuildDecipherTable(*CipherKey::FromTypedText(key));
    std::vector<std::uint8_t> plain(enciphered.begin(),
                                    enciphered.begin() + std::min<std::size_t>(4096, enciphered.size()));
    for (std::uint8_t& byte : plain) byte = table[byte];
    return plain;
}

// A near key often moves only a few byte values of a text: some letters
// turn into other letters or punctuation, the newline into another byte.
// What is left passes the text test; its spots tell it, and the right key,
// one mistake away, makes the text clean again.
TEST(KeyCheck, TextThatANearKeyMovedAFewBytesOfIsRefused) {
    const std::vector<std::uint8_t> enciphered = Enciphered(Prose());
    ASSERT_EQ(Check("notes.txt", enciphered, kRightKey).verdict, KeyVerdict::LooksRight);
    const std::string right = kRightKey;
    std::size_t passingTextTest = 0;
    for (std::size_t place = 0; place < right.size(); ++place) {
        if (static_cast<unsigned char>(right[place]) >= 0x80) continue;  // the accent's bytes
        for (const char character :
             std::string_view("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
            std::string typed = right;
            typed[place] = character;
            const std::vector<std::uint8_t> plain = DecipheredHead(enciphered, typed);
            if (typed == right || !LooksLikeText(plain) || !HasManyBlemishes(TextBlemishes(plain), plain.size())) {
                continue;
            }
            ++passingTextTest;
            EXPECT_EQ(Check("notes.txt", enciphered, typed.c_str()).verdict, KeyVerdict::LooksWrong) << typed;
            EXPECT_EQ(Check("notes", enciphered, typed.c_str()).verdict, KeyVerdict::LooksWrong) << typed;
        }
    }
    EXPECT_GT(passingTextTest, 0u) << "no near key left text that passes the text test: nothing was tried";
}

// A list under a comment of C's kind: the two slashes are the magic the
// database gives C source. A near key that leaves them in place and
// garbles the rest has not made text, and a text kind's few characters of
// magic are no sign of the right key.
TEST(KeyCheck, TextKindMagicThatANearKeyLeftInPlaceIsNoSignOfTheRightKey) {
    const std::vector<std::uint8_t> enciphered =
        Enciphered("// Places we deliver to, one to a line\n" +
                   Repeated("bratislava.sk\nkosice.sk\nzilina.sk\nwien.at\ngraz.at\nlinz.at\nbrno.cz\n", 40));
    const std::string right = kRightKey;
    std::size_t magicLeft = 0;
    for (std::size_t place = 0; place < right.size(); ++place) {
        if (static_cast<unsigned char>(right[place]) >= 0x80) continue;  // the accent's bytes
        for (const char character : std::string_view("abcdefghijklmnopqrstuvwxyz0123456789")) {
            std::string typed = right;
            typed[place] = character;
            const std::vector<std::uint8_t> plain = DecipheredHead(enciphered, typed);
            if (typed == right || plain[0] != '/' || plain[1] != '/' || LooksLikeText(plain)) continue;
            ++magicLeft;
            for (const char* name : {"places.dat", "places"}) {
                EXPECT_EQ(Check(name, enciphered, typed.c_str()).verdict, KeyVerdict::LooksWrong)
                    << typed << ", " << name;
            }
        }
    }
    EXPECT_GT(magicLeft, 0u) << "no near key left the slashes in place: nothing was tried";
    EXPECT_EQ(Check("places.dat", enciphered, kRightKey).verdict, KeyVerdict::LooksRight);
}

// A first kilobyte may pass as text only because it names its code page
// (here ISO-2022's opening escape): that is no cheap text, and what follows
// is judged too. Control characters all over the rest are no text.
TEST(KeyCheck, AFirstKilobyteThatPassesOnlyByItsCodePageIsNoPassForTheHead) {
    std::string controlled(3000, 'a');
    for (std::size_t i = 0; i < controlled.size(); i += 3) controlled[i] = '\x01';
    const std::string head = "\x1b$B" + Repeated("QWRT ZXCV PLKJ MNBV GHFD\n", 44) + controlled;
    EXPECT_EQ(Check("letter.txt", Enciphered(head), kRightKey).verdict, KeyVerdict::LooksWrong);
}

// Text full of spots that no near key cleans (one long line of data, code
// that pipes and quotes) is the right key's text all the same.
TEST(KeyCheck, ABlemishedTextNoNearKeyCleansPassesWithTheRightKey) {
    std::string oneLine = "{\"rows\":[";
    for (int row = 0; row < 120; ++row) oneLine += "{\"id\":" + std::to_string(row * 7919 % 10007) + ",\"ok\":true},";
    oneLine += "{}]}";
    const std::string shell = Repeated("ls -l|grep `whoami`|sort -k5n|tail -3; echo $HOME^done!\n", 30);
    for (const std::string& content : {oneLine, shell}) {
        const std::vector<std::uint8_t> enciphered = Enciphered(content);
        EXPECT_EQ(Check("data.json", enciphered, kRightKey).verdict, KeyVerdict::LooksRight) << content;
        EXPECT_NE(Check("data", enciphered, kRightKey).verdict, KeyVerdict::LooksWrong) << content;
    }
}

std::vector<std::uint8_t> RandomBytes(std::size_t size, std::mt19937& random) {
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

std::string RandomKey(std::mt19937& random) {
    static constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    std::string key;
    const std::size_t length = 3 + random() % 18;
    while (key.size() < length) key += kCharacters[random() % kCharacters.size()];
    return key;
}

// Thousands of near keys are tried on each head: random bytes under their
// right key, with names that promise nothing, must never seem wrong.
TEST(KeyCheck, RandomBytesAreNeverRefused) {
    std::mt19937 random(2026);
    for (int round = 0; round < 24; ++round) {
        std::vector<std::uint8_t> head = RandomBytes(round % 3 == 0 ? 300 : 20000, random);
        const std::string key = RandomKey(random);
        KeyedTransform::Enciphering(*CipherKey::FromTypedText(key)).Apply(head.data(), head.data(), head.size());
        for (const char* name : {"noise", "noise.dat", "noise.bak"}) {
            EXPECT_NE(CheckKeyOnHead(name, head, *CipherKey::FromTypedText(key)).verdict, KeyVerdict::LooksWrong)
                << name << ", key " << key;
        }
    }
}

// A two-byte signature is met by chance among thousands of near keys, so a
// near key that makes one of a head is no sign that the typed key is wrong.
TEST(KeyCheck, WeakMagicIsNoEvidence) {
    std::mt19937 random(7);
    const std::vector<std::uint8_t> body = RandomBytes(6000, random);
    for (const std::string& start : {"BM"s, "MZ"s, "\x1f\x8b\x08\x00"s}) {
        std::string content = start;
        content.append(body.begin(), body.end());
        const std::vector<std::uint8_t> enciphered = Enciphered(content);
        for (const KeyCase& typed : kMistypedKeys) {
            EXPECT_NE(Check("data", enciphered, typed.key).verdict, KeyVerdict::LooksWrong) << typed.mistake;
        }
    }
}

// A docx is a zip, an icon file may hold a PNG: bytes of another known kind
// are a misnamed file, not a wrong key.
TEST(KeyCheck, BytesOfAnotherKnownKindAreNoSignOfAWrongKey) {
    const std::vector<std::uint8_t> png = Enciphered(Fixtures()[6].content);
    EXPECT_EQ(Check("favicon.ico", png, kRightKey).verdict, KeyVerdict::LooksRight);
    EXPECT_EQ(Check("favicon.ico", png, kMistypedKeys[0].key).verdict, KeyVerdict::LooksWrong);
}

// The keys one changed last character away from the right key, as a user
// mistypes it.
std::vector<std::string> KeysWithTheLastCharacterChanged() {
    std::vector<std::string> keys;
    const std::string right = kRightKey;
    for (const char last : std::string_view("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ012345689")) {
        keys.push_back(right.substr(0, right.size() - 1) + last);
    }
    return keys;
}

bool IsTextByte(std::uint8_t byte) {
    return byte >= 0x20 ? byte != 0x7F : byte == '\t' || byte == '\n' || byte == '\r';
}

// What the typed key makes of bytes that another key enciphered.
std::string Across(const std::string& plain, const char* encipheringKey, const char* typedKey) {
    const CipherKey from = *CipherKey::FromTypedText(encipheringKey);
    const CipherKey to = *CipherKey::FromTypedText(typedKey);
    std::string out = plain;
    for (char& byte : out)
        byte = static_cast<char>(DecipherByte(EncipherByte(static_cast<std::uint8_t>(byte), from), to));
    return out;
}

// Words of the letters with a number now and then, spaced and broken into
// lines as a note is.
std::string NoteOf(std::string_view letters, std::string_view digits, std::size_t size) {
    std::minstd_rand random(11);
    std::string text;
    for (int word = 0; text.size() < size; ++word) {
        const std::string_view from = word % 4 == 3 ? digits : letters;
        const auto length = 2 + random() % 5;
        for (std::size_t i = 0; i < length; ++i) text += from[random() % from.size()];
        text += word % 9 == 8 ? '\n' : ' ';
    }
    return text.substr(0, size);
}

std::size_t ByteValues(const std::string& bytes) {
    return std::set<char>(bytes.begin(), bytes.end()).size();
}

// A head of few byte values is made letters and spaces by some key among
// the thousands near the typed one; text of any kind, even a table of
// numbers, holds at least 14 values. Both sides of that line, under a name
// that promises nothing and below the 256 bytes where the most common byte
// would tell: 13 values that a near key makes a note of do not refuse the
// right key; a table of 14 values that a near key garbles is refused.
TEST(KeyCheck, AHeadOfFewByteValuesIsNoTextToTheNearKeysButATableOfNumbersIs) {
    // The right key's head: 13 values, two of which are control bytes where
    // a near key makes digits of them, so the right key shows no text.
    const std::string note = NoteOf("aeinorstl", "12", 200);
    ASSERT_EQ(ByteValues(note), 13u);
    ASSERT_TRUE(LooksLikeText(AsBytes(note)));
    std::optional<std::string> sparse;
    for (const std::string& near : KeysWithTheLastCharacterChanged()) {
        const std::string head = Across(note, near.c_str(), kRightKey);
        const auto controls = std::count_if(head.begin(), head.end(),
                                            [](char byte) { return !IsTextByte(static_cast<std::uint8_t>(byte)); });
        if (controls * 20 >= static_cast<long>(head.size())) {
            sparse = head;
            break;
        }
    }
    ASSERT_TRUE(sparse.has_value()) << "no near key makes a note of a head of 13 values";
    EXPECT_NE(Check("pattern", Enciphered(*sparse), kRightKey).verdict, KeyVerdict::LooksWrong);

    // A table of 14 values, typed with a key that turns one of them into a
    // control byte, so that only the near keys can tell.
    std::string table;
    for (int row = 0; table.size() < 200; ++row) {
        table += std::to_string(10 + row % 17) + "." + std::to_string(row * 37 % 100) + "," +
                 std::to_string(-1 - row * 13 % 40) + "\n";
    }
    table.resize(200);
    ASSERT_EQ(ByteValues(table), 14u);
    ASSERT_TRUE(LooksLikeText(AsBytes(table)));
    const std::vector<std::uint8_t> enciphered = Enciphered(table);
    int tried = 0;
    for (const std::string& typed : KeysWithTheLastCharacterChanged()) {
        if (LooksLikeText(AsBytes(Across(table, kRightKey, typed.c_str())))) continue;
        ++tried;
        EXPECT_EQ(Check("readings", enciphered, typed.c_str()).verdict, KeyVerdict::LooksWrong) << typed;
    }
    EXPECT_GT(tried, 0) << "every near key left the table text";
}

// Under a name that promises nothing, fewer than 64 bytes set no
// expectation with any key (a short note's text is no sign of the right
// key); from 64 bytes on, the right key's note passes and a near key's
// garbled one is refused.
TEST(KeyCheck, ANoteSetsAnExpectationFromSixtyFourBytesOn) {
    const std::string note =
        "Call the bank on Monday about the loan, bring the signed papers and the old contract too.\n";
    for (const std::size_t size : {std::size_t{20}, std::size_t{40}, std::size_t{60}, std::size_t{63}}) {
        const std::vector<std::uint8_t> enciphered = Enciphered(note.substr(0, size));
        for (const std::string& typed : {std::string(kRightKey), std::string(kMistypedKeys[0].key)}) {
            EXPECT_EQ(Check("todo", enciphered, typed.c_str()).verdict, KeyVerdict::NoExpectation)
                << size << " bytes, key " << typed;
        }
    }
    const std::string head = note.substr(0, 64);
    const std::vector<std::uint8_t> enciphered = Enciphered(head);
    EXPECT_EQ(Check("todo", enciphered, kRightKey).verdict, KeyVerdict::LooksRight);
    int tried = 0;
    for (const std::string& typed : KeysWithTheLastCharacterChanged()) {
        if (LooksLikeText(AsBytes(Across(head, kRightKey, typed.c_str())))) continue;
        ++tried;
        EXPECT_EQ(Check("todo", enciphered, typed.c_str()).verdict, KeyVerdict::LooksWrong) << typed;
    }
    EXPECT_GT(tried, 0) << "every near key left the note text";
}

TEST(TextLikeness, TextOfEveryKindPassesAndByteSoupDoesNot) {
    const std::string source = "int main(int argc, char** argv) {\n    return argc > 1 ? 0 : 1;  // usage\n}\n";
    const std::string german = "Größere Änderungen müssen über die Schnittstelle laufen, sagte Jürgen.\n";
    for (const std::string& text :
         {source, Repeated(german, 3), *Utf8ToWindows1250(Repeated(german, 3)),
          Utf16WithMark(Repeated(german, 3), false), Utf16WithMark(Repeated(german, 3), true),
          std::string("{\"name\": \"zenfil\", \"version\": [2, 3, 0]}\n"), Fixtures()[0].content, Fixtures()[1].content,
          NumericTable(), Fixtures()[3].content}) {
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

// Characters beyond ASCII are summed as whole half bits, which holds only
// while every one of them is priced so.
TEST(TextLikeness, EveryCharacterBeyondAsciiCostsWholeHalfBits) {
    const auto utf8 = [](char32_t c) {
        std::string bytes;
        if (c < 0x800) {
            bytes = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            bytes = {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                     static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            bytes = {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                     static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
        return bytes;
    };
    for (char32_t c = 0x80; c < 0x110000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        CostSum priced;
        priced.Add(' ');
        priced.Add(c);
        const std::string character = " " + utf8(c);
        ASSERT_EQ(TextCostPerCharacter(AsBytes(character)), MeanCost(priced)) << "U+" << std::hex << std::uint32_t{c};
        ASSERT_EQ(2 * priced.bits, std::floor(2 * priced.bits)) << "U+" << std::hex << std::uint32_t{c};
    }
}

// A head ends where the reading stopped: a last character cut short, or a
// lead byte whose last bytes make no character, is left out of a UTF-8
// text; only a whole one counts.
TEST(TextLikeness, OnlyAWholeLastCharacterOfAHeadCounts) {
    const std::string text = "P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u00FAp\u011Bl";
    const double withoutTail = TextCostPerCharacter(AsBytes(text));
    for (const std::string_view whole : {"\u00E9", "\u2014", "\U0001F600"}) {
        EXPECT_NE(TextCostPerCharacter(AsBytes(text + std::string(whole))), withoutTail) << text << whole;
    }
    const std::string_view leftOut[] = {
        "\xC3",         "\xE2\x80",         "\xF0\x9F\x98",      // cut short
        "\xC3\xA9\x80", "\xE2\x80\x94\x80", "\xC3\x80\x80\x80",  // a stray byte after a character
        "\xC0\x80",     "\xED\xA0\x80",     "\xF8\x80\x80\x80",  // an overlong form, a surrogate, no lead at all
    };
    for (const std::string_view tail : leftOut) {
        EXPECT_EQ(TextCostPerCharacter(AsBytes(text + std::string(tail))), withoutTail) << testing::PrintToString(tail);
    }
}

TEST(TextBlemishes, RealTextsHaveFewAndTextsAKeyMovedHaveMany) {
    const std::string russian = Fixtures()[0].content;
    const std::string realTexts[] = {
        Prose(),
        Repeated("cat /var/log/syslog|grep -i error|wc -l  # count them\n", 20),
        Repeated("[paths]\nhome=C:\\Users\\jana\\Documents\\Projects\ncache=${HOME}cache\n", 20),
        Repeated("<a href=\"https://example.org/html/index.html\">html</a> http and https\n", 20),
        Repeated("Tiếng Việt có dấu: người, được, những, thường xuyên.\n", 20),
        russian,
        NumericTable(),
    };
    for (const std::string& text : realTexts) {
        EXPECT_FALSE(HasManyBlemishes(TextBlemishes(AsBytes(text)), text.size())) << text;
    }
    // Spots are counted once each way they stand, so a short text shows them.
    std::string backquoted = Prose().substr(0, 600), oneLine = Prose(), mixedAlphabets = russian,
                oddNumbers = NumericTable();
    std::replace(backquoted.begin(), backquoted.end(), 'e', '`');
    std::replace(oneLine.begin(), oneLine.end(), '\n', 'K');
    std::replace(mixedAlphabets.begin(), mixedAlphabets.end(), '\xD1', '\xD6');  // half the letters Armenian
    std::replace(oddNumbers.begin(), oddNumbers.end(), ':', '$');
    for (const std::string& text : {backquoted, oneLine, mixedAlphabets, oddNumbers}) {
        EXPECT_TRUE(HasManyBlemishes(TextBlemishes(AsBytes(text)), text.size())) << text;
    }
}

// The scan steps over quiet stretches several bytes at a time: a spot, or
// a run of consonants that is no spot, tells the same wherever it falls
// against those steps, at the end of the bytes too.
TEST(TextBlemishes, ASpotCountsTheSameWhereverItStands) {
    struct Case {
        std::string_view text;
        std::size_t spots;
    };
    const Case cases[] = {
        {"xkcdw", 1},
        {"to$do", 1},
        {"a\x01z", 1},
        {"pfft nth", 1},
        {"strengths", 0},
        {"LLVM", 0},
        {"abcdfg", 0},
        // The web's own words are no spots; one a key changed is.
        {"https", 0},
        {"Xmlns", 0},
        {"httpx", 1},
    };
    for (const Case& c : cases) {
        for (std::size_t before = 0; before < 20; ++before) {
            for (const std::string_view after : {"", " ", " and more words after it"}) {
                const std::string text = std::string(before, ' ') + std::string(c.text) + std::string(after);
                std::vector<TextSpan> places;
                EXPECT_EQ(TextBlemishes(AsBytes(text), &places, 4), c.spots) << '"' << text << '"';
                if (c.spots == 1 && c.text == "xkcdw") {
                    ASSERT_EQ(places.size(), 1U);
                    EXPECT_EQ(places[0].begin, before);
                    EXPECT_EQ(places[0].end, before + c.text.size());
                }
            }
        }
    }
}

TEST(KindDescription, NamesTheKindInTheInterfaceLanguage) {
    EXPECT_EQ(KindPhrase("image/png", UILANG_ENGLISH), "a PNG image");
    EXPECT_EQ(KindPhrase("image/svg+xml", UILANG_ENGLISH), "an SVG image");
    EXPECT_EQ(KindPhrase("image/png", UILANG_SLOVAK), "Obrázok PNG");
    EXPECT_EQ(KindPhrase("image/png", UILANG_GERMAN), "PNG-Bild");
    EXPECT_EQ(KindPhrase("application/x-no-such-kind", UILANG_GERMAN), "application/x-no-such-kind");
    EXPECT_EQ(CommentInTypeFile("<comment>a &amp; b</comment>", ""), "a & b");
}

TEST(MimeGlobs, EveryTypeOfTheBestMatchHeaviestFirst) {
    GlobTable globs;
    globs.AddFolder("# the user's own\n50:application/x-mine:*.mine\n50:text/x-dropped:__NOGLOBS__\n");
    globs.AddFolder(
        "50:text/vnd.trolltech.linguist:*.ts\n50:video/mp2t:*.ts\n"
        "50:application/x-compressed-tar:*.tar.gz\n50:application/gzip:*.gz\n"
        "10:audio/aac:*.ass\n50:text/x-ssa:*.ass\n50:text/x-makefile:makefile\n"
        "50:text/x-readme:README*\n50:text/x-dropped:*.drop\n50:text/x-c:*.C:cs\n50:text/x-c++:*.c\n"
        "50:video/x-vdr:[0-9][0-9][0-9].vdr\n50:application/x-trash:*~\n50:text/x-scons:sconscript.*\n");
    using Types = std::vector<std::string>;
    EXPECT_EQ(globs.TypesOfName("clip.TS"), (Types{"text/vnd.trolltech.linguist", "video/mp2t"}));
    EXPECT_EQ(globs.TypesOfName("a.tar.gz"), (Types{"application/x-compressed-tar"}));
    EXPECT_EQ(globs.TypesOfName("sub.ass"), (Types{"text/x-ssa", "audio/aac"}));
    EXPECT_EQ(globs.TypesOfName("Makefile"), (Types{"text/x-makefile"}));
    EXPECT_EQ(globs.TypesOfName("README.first"), (Types{"text/x-readme"}));
    EXPECT_EQ(globs.TypesOfName("x.C"), (Types{"text/x-c", "text/x-c++"}));
    EXPECT_EQ(globs.TypesOfName("x.c"), (Types{"text/x-c++"}));
    EXPECT_TRUE(globs.TypesOfName("x.drop").empty());
    EXPECT_TRUE(globs.TypesOfName("notes").empty());
    EXPECT_EQ(globs.TypesOfName("a.mine"), (Types{"application/x-mine"}));
    // Wider patterns, with plain characters before or after their wildcards.
    EXPECT_EQ(globs.TypesOfName("001.vdr"), (Types{"video/x-vdr"}));
    EXPECT_TRUE(globs.TypesOfName("01.vdr").empty());
    EXPECT_TRUE(globs.TypesOfName("001.vd").empty());
    EXPECT_EQ(globs.TypesOfName("notes~"), (Types{"application/x-trash"}));
    EXPECT_EQ(globs.TypesOfName("SConscript.main"), (Types{"text/x-scons"}));
    EXPECT_TRUE(globs.TypesOfName("old-sconscript.main").empty());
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
