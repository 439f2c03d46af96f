// Files people keep that the right key must never be refused for, though
// neither the database nor a plain text test knows them: binary OpenPGP
// packets, PEM armour, vCards, headers padded with zeros, measurements of
// floats, DOS texts in capitals or with their art, Russian in KOI8-R, UTF-16
// from Windows, compiled Python 3, a password safe.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/CipherKey.h"
#include "cipher/KeyedTransform.h"
#include "codepage/Windows1250.h"
#include "keycheck/KeyCheck.h"

namespace {

using namespace std::string_literals;

constexpr const char* kRightKey = "heslo1950";

std::string Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

std::string Base64Lines(std::size_t lines, unsigned seed) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 random(seed);
    std::string text;
    for (std::size_t line = 0; line < lines; ++line) {
        for (int i = 0; i < 64; ++i) text += kAlphabet[random() % kAlphabet.size()];
        text += '\n';
    }
    return text;
}

std::string Koi8r(std::string_view utf8) {
    const std::u32string small = U"юабцдефгхийклмнопярстужвьызшэщчъ";
    std::string bytes;
    char32_t character = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        pos += DecodeUtf8(utf8.substr(pos), character);
        const std::size_t lower = small.find(character);
        const std::size_t upper = small.find(character + 0x20);
        if (character < 0x80)
            bytes += static_cast<char>(character);
        else if (lower != std::u32string::npos)
            bytes += static_cast<char>(0xC0 + lower);
        else if (upper != std::u32string::npos)
            bytes += static_cast<char>(0xE0 + upper);
    }
    return bytes;
}

std::string Utf16Le(std::string_view ascii, bool withMark) {
    std::string wide = withMark ? "\xFF\xFE" : "";
    for (const char c : ascii) wide += std::string{c, '\0'};
    return wide;
}

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::string Doubles(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) {
        const double value = 20.0 + 5.0 * std::sin(static_cast<double>(i + 1) / 30.0);
        char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        bytes.append(raw, sizeof raw);
    }
    return bytes;
}

struct KeptFile {
    const char* name;
    std::string content;
    bool nearKeysAreTold;  // its own magic or text says enough for the near keys to be refused
};

std::vector<KeptFile> KeptFiles() {
    const std::string russian =
        "Добрый день! Отчёт за квартал готов, таблицы лежат в общей папке. Встретимся утром.\r\n";
    const std::string art =
        "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
        "\xBA \xB0\xB1\xB2 RELEASE INFO \xB2\xB1\xB0 \xBA\r\n"
        "\xBA  Date: 12/1998    \xBA\r\n\xBA  Disks: 3 x 1.44 \xBA\r\n"
        "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\r\n"
        "  Greets to all our friends and the whole scene out there.\r\n";
    return {
        {"message.gpg", "\x8C\x0D\x04\x09\x03\x08"s + Noise(3000, 1), false},
        {"to-anna.gpg", "\x85\x02\x0C\x03"s + Noise(3000, 2), false},
        {"public.gpg", "\x99\x01\x0D\x04"s + Noise(3000, 3), false},
        {"privkey.pem", "-----BEGIN PRIVATE KEY-----\n" + Base64Lines(25, 4) + "-----END PRIVATE KEY-----\n", true},
        {"server.key", "-----BEGIN RSA PRIVATE KEY-----\n" + Base64Lines(25, 5) + "-----END RSA PRIVATE KEY-----\n",
         true},
        {"contacts.vcf",
         Repeated("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=A0TEFAN=C4=8C=C3=8DK\r\n"
                  "TEL;CELL:+421905123456\r\nEMAIL;INTERNET:STEFAN@POSTA.SK\r\nEND:VCARD\r\n",
                  12),
         true},
        {"index.dat", "Client UrlCache MMF Ver 5.2\0"s + std::string(16 << 10, '\0'), false},
        {"measurements.dat", Doubles(2000), false},
        {"AUTOEXEC.BAK",
         Repeated("@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\DOS;C:\\WINDOWS;C:\\UTIL\r\nLH C:\\DOS\\MOUSE.COM\r\n"
                  "SET TEMP=C:\\TEMP\r\nREM NAHRAJ OVLADAC KLAVESNICE\r\n",
                  8),
         true},
        {"release.nfo", Repeated(art, 6), true},
        {"letter-koi8.txt", Koi8r(Repeated(russian, 10)), true},
        {"settings.reg",
         Utf16Le(Repeated("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Zenfil]\r\n"
                          "\"Language\"=\"sk\"\r\n\"LastFolder\"=\"C:\\\\Users\\\\Jana\\\\Documents\"\r\n",
                          10),
                 true),
         true},
        {"notes.ini", Utf16Le(Repeated("[General]\r\nName=Jana Novakova\r\nCity=Bratislava\r\n", 20), false), true},
        {"module.cpython-311.pyc", "\xA7\x0D\x0D\x0A\0\0\0\0\x12\x34\x56\x65\xE3\0\0\0"s + Noise(2000, 6), false},
        {"passwords.kdbx", "\x03\xD9\xA2\x9A\x67\xFB\x4B\xB5\x01\0\x04\0"s + Noise(2000, 7), true},
    };
}

std::vector<std::uint8_t> Enciphered(const std::string& content) {
    std::vector<std::uint8_t> bytes(content.begin(), content.end());
    KeyedTransform::Enciphering(*CipherKey::FromTypedText(kRightKey)).Apply(bytes.data(), bytes.data(), bytes.size());
    return bytes;
}

KeyVerdict Check(const char* name, const std::vector<std::uint8_t>& enciphered, const char* key) {
    return CheckKeyOnHead(name, enciphered, *CipherKey::FromTypedText(key)).verdict;
}

}  // namespace

TEST(KeptFiles, TheRightKeyIsNeverRefused) {
    for (const KeptFile& file : KeptFiles()) {
        EXPECT_NE(Check(file.name, Enciphered(file.content), kRightKey), KeyVerdict::LooksWrong) << file.name;
    }
}

// What lets the right key through must not let the near keys through: the
// first letter's case, a letter missing, Caps Lock on.
TEST(KeptFiles, TheNearKeysAreStillToldWhereTheFileSaysEnough) {
    for (const KeptFile& file : KeptFiles()) {
        if (!file.nearKeysAreTold) continue;
        const std::vector<std::uint8_t> enciphered = Enciphered(file.content);
        for (const char* other : {"Heslo1950", "hesl1950", "HESLO1950"}) {
            EXPECT_EQ(Check(file.name, enciphered, other), KeyVerdict::LooksWrong) << file.name << ", " << other;
        }
    }
}
