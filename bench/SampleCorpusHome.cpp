/*
 * Builds synthetic files from one seeded generator: zip containers with fixed member lists,
 * samples from the FormatSamples helpers, and hand-made text and binary contents. Each Maker pairs
 * a kind and a file name with a function that draws all of its randomness from the shared Random
 * it is given. HomeFolderCorpus runs every maker perKind times in table order, so each file's
 * bytes depend on every draw made before it. The same seed gives the same files, and adding,
 * removing or reordering a maker changes every later file.
 */
#include "bench/SampleCorpusHome.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string_view>

#include "bench/FormatSamples.h"
#include "codepage/Windows1250.h"

using namespace std::string_literals;

namespace {

using Random = std::mt19937;

// Inclusive at both ends: Between(3, 40, r) can return 3 and 40.
std::size_t Between(std::size_t low, std::size_t high, Random& random) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
}

// Each byte is the low eight bits of one 32-bit draw, so n bytes use n draws.
std::string Noise(std::size_t size, Random& random) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// Appends whole random sentences until size is reached, so the text can overshoot by one sentence
// and its separator; size 0 gives an empty string. About one separator in five is CRLF (Between(0,
// 4) == 0), the rest single spaces.
std::string Sentences(const std::vector<std::string_view>& from, std::size_t size, Random& random) {
    std::string text;
    while (text.size() < size) {
        text += from[Between(0, from.size() - 1, random)];
        text += Between(0, 4, random) == 0 ? "\r\n" : " ";
    }
    return text;
}

const std::vector<std::string_view> kSlovak = {
    "Vážený pán riaditeľ, posielam Vám žiadosť o dovolenku.",
    "Faktúru za elektrinu treba zaplatiť do piatku.",
    "Stretnutie výboru sa presúva na štvrtok.",
    "Ďakujeme za objednávku, tovar odošleme zajtra.",
    "Prosím, skontrolujte údaje v priloženej tabuľke.",
    "S pozdravom, Ján Kováč, Žilina.",
};
const std::vector<std::string_view> kRussian = {
    "Добрый день, коллеги.",
    "Отчёт за квартал готов и лежит в общей папке.",
    "Мы встретимся в понедельник утром.",
    "Пожалуйста, проверьте цифры в таблице.",
    "Спасибо за письмо и замечания.",
    "Договор подписан обеими сторонами.",
};

// Maps UTF-8 Cyrillic text to one byte per character: ASCII passes through, a small letter becomes
// 0xC0 plus its index in small, a capital becomes 0xE0 plus the index of its small form, and ё
// becomes one fixed byte. Any other character is dropped.
std::string Koi8r(std::string_view utf8) {
    // Listed in the order of the bytes they map to, not alphabetically.
    const std::u32string small = U"юабцдефгхийклмнопярстужвьызшэщчъ";
    std::string bytes;
    char32_t character = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        // pos advances by what DecodeUtf8 returns, and character holds the decoded code point.
        pos += DecodeUtf8(utf8.substr(pos), character);
        const std::size_t lower = small.find(character);
        // Each capital lies 0x20 below its small form: А (U+0410) plus 0x20 is а (U+0430), index 1
        // in small, so а becomes 0xC1 and А becomes 0xE1.
        const std::size_t upper = small.find(character + 0x20);
        if (character < 0x80)
            bytes += static_cast<char>(character);
        else if (character == U'ё')
            bytes += '\xA3';
        else if (lower != std::u32string::npos)
            bytes += static_cast<char>(0xC0 + lower);
        else if (upper != std::u32string::npos)
            bytes += static_cast<char>(0xE0 + upper);
    }
    return bytes;
}

// Widens ASCII text to two bytes per character, the character first and a zero byte after it,
// optionally behind two mark bytes: "Ab" gives A 00 b 00.
std::string Utf16Le(std::string_view ascii, bool withMark) {
    std::string wide = withMark ? "\xFF\xFE" : "";
    for (const char c : ascii) wide += std::string{c, '\0'};
    return wide;
}

// Random characters from the base64 alphabet, 64 to a line, not the encoding of any data.
std::string Base64Lines(std::size_t lines, Random& random) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t line = 0; line < lines; ++line) {
        for (int i = 0; i < 64; ++i) text += kAlphabet[Between(0, kAlphabet.size() - 1, random)];
        text += '\n';
    }
    return text;
}

std::string Gpg(Random& random) {
    const char* heads[] = {"\x8C\x0D\x04\x09\x03\x08", "\x85\x02\x0C\x03", "\x99\x01\x0D\x04", "\x84\x5E\x03"};
    // A head chosen from four, then 300 to 30000 noise bytes; no head holds a zero byte, so +
    // copies each one whole.
    return heads[Between(0, 3, random)] + Noise(Between(300, 30000, random), random);
}

std::string Pem(Random& random) {
    const char* labels[] = {"PRIVATE KEY", "RSA PRIVATE KEY", "CERTIFICATE", "EC PRIVATE KEY"};
    // One label per file is used for both the BEGIN and the END line, around 5 to 40 lines of 64
    // characters.
    const std::string label = labels[Between(0, 3, random)];
    return "-----BEGIN " + label + "-----\n" + Base64Lines(Between(5, 40, random), random) + "-----END " + label +
           "-----\n";
}

std::string VCards(Random& random) {
    const char* names[] = {"=C5=A0TEFAN", "M=C3=81RIA", "JOZEF", "=C5=BDOFIA", "PETER"};
    std::string cards;
    // Makes 3 to 40 cards with CRLF line ends; the s literal turns the chain into std::string
    // concatenation, and the phone number always gets seven more digits since the draw runs from
    // 1000000 to 9999999.
    for (std::size_t i = Between(3, 40, random); i > 0; --i) {
        cards += "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:"s +
                 names[Between(0, 4, random)] + "\r\nTEL;CELL:+42190" +
                 std::to_string(Between(1000000, 9999999, random)) + "\r\nEND:VCARD\r\n";
    }
    return cards;
}

std::string HeaderAndZeros(Random& random) {
    // The s suffix keeps the NUL written after the text, so the file is that text, one zero byte
    // and 4096 to 32768 more zeros.
    return "Client UrlCache MMF Ver 5.2\0"s + std::string(Between(4096, 32768, random), '\0');
}

std::string Floats(Random& random) {
    std::string bytes;
    const double base = static_cast<double>(Between(1, 1000, random));
    for (std::size_t i = Between(500, 5000, random); i > 0; --i) {
        // A slow sine around an integer base of 1 to 1000, plus jitter of 0 to 0.0099: with base 5
        // and i = 17 the value is about 5.84 plus jitter. There are 500 to 5000 doubles, stored in
        // the machine's byte order, with i counting down.
        const double value = base + std::sin(static_cast<double>(i) / 17.0) + static_cast<double>(random() % 100) / 1e4;
        char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        bytes.append(raw, sizeof raw);
    }
    return bytes;
}

std::string DosBatch(Random& random) {
    const char* lines[] = {"@ECHO OFF",
                           "PROMPT $P$G",
                           "PATH C:\\DOS;C:\\WINDOWS;C:\\UTIL",
                           "LH C:\\DOS\\MOUSE.COM",
                           "SET TEMP=C:\\TEMP",
                           "REM NAHRAJ OVLADAC",
                           "LH C:\\DOS\\KEYB SL,,C:\\DOS\\KEYBOARD.SYS",
                           "SET BLASTER=A220 I5 D1 T4"};
    std::string text;
    // 4 to 40 lines, each chosen on its own from the eight and ended with CRLF.
    for (std::size_t i = Between(4, 40, random); i > 0; --i) text += lines[Between(0, 7, random)] + "\r\n"s;
    return text;
}

std::string NfoArt(Random& random) {
    std::string text;
    for (std::size_t line = Between(10, 60, random); line > 0; --line) {
        std::string row = "  ";
        // The index 0 to 7 covers exactly the eight bytes of the literal and never its terminating
        // NUL.
        for (int i = 0; i < 40; ++i) row += "\xDB\xB2\xB1\xB0  \xC4\xCD"[Between(0, 7, random)];
        text += row + "  RELEASE INFO \xBA\r\n";
        if (line % 4 == 0) text += "  Supplied by: the crew   Date: 12/1998   Disks: 3\r\n";
    }
    return text;
}

std::string RegistryExport(bool withMark, Random& random) {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
    for (std::size_t i = Between(5, 60, random); i > 0; --i) {
        // Keys are numbered by the countdown i; the doubled backslashes put two backslashes into
        // the text, and each dword value gets eight digits, 0000 plus a four-digit draw.
        text += "[HKEY_CURRENT_USER\\Software\\Zenfil\\Folder" + std::to_string(i) +
                "]\r\n\"Path\"=\"C:\\\\Users\\\\Jana\\\\Documents\"\r\n\"Size\"=dword:0000" +
                std::to_string(Between(1000, 9999, random)) + "\r\n\r\n";
    }
    // Widened only at the end, so everything written above must stay ASCII.
    return Utf16Le(text, withMark);
}

std::string Pyc(Random& random) {
    const char* magics[] = {"\x55\x0D\x0D\x0A", "\xA7\x0D\x0D\x0A", "\xCB\x0D\x0D\x0A", "\x6F\x0D\x0D\x0A"};
    // Four bytes chosen from four sets, four zero bytes kept by the s suffix, eight noise bytes
    // and four more fixed bytes make a 20-byte head; 500 to 20000 noise bytes follow.
    return magics[Between(0, 3, random)] + "\0\0\0\0"s + Noise(8, random) + "\xE3\0\0\0"s +
           Noise(Between(500, 20000, random), random);
}

std::string Kdbx(Random& random) {
    // The s suffix keeps the zero bytes of the 12-byte prefix; a plain literal added to a string
    // would stop at the first one.
    return "\x03\xD9\xA2\x9A\x67\xFB\x4B\xB5\x01\x00\x04\x00"s + Noise(Between(2000, 60000, random), random);
}

std::string Zipped(const std::vector<std::string>& members, Random& random) {
    // ZipSample gets the member names and a seed taken from the shared generator, so each archive
    // uses exactly one draw here.
    return ZipSample(members, static_cast<std::uint32_t>(random()));
}

// kind tags each result, name is given to every file of that kind, and make draws the contents
// from the shared generator.
struct Maker {
    const char* kind;
    const char* name;
    std::function<std::string(Random&)> make;
};

}  // namespace

std::vector<SyntheticFile> HomeFolderCorpus(std::size_t perKind, std::uint32_t seed) {
    // Kinds whose samples come from FormatSamples take one seed from r; the txt-1250 maker
    // dereferences the converted text without a check, so every sentence in kSlovak has to
    // convert.
    const std::vector<Maker> makers = {
        {"docx", "list.docx", [](Random& r) { return OfficeDocumentSample(static_cast<std::uint32_t>(r())); }},
        {"xlsx", "rozpocet.xlsx",
         [](Random& r) {
             return Zipped({"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/worksheets/sheet1.xml",
                            "xl/styles.xml", "xl/sharedStrings.xml", "docProps/core.xml"},
                           r);
         }},
        {"odt", "zapisnica.odt",
         [](Random& r) {
             return Zipped({"mimetype", "content.xml", "styles.xml", "meta.xml", "settings.xml",
                            "META-INF/manifest.xml", "Thumbnails/thumbnail.png"},
                           r);
         }},
        {"jar", "nastroj.jar",
         [](Random& r) {
             return Zipped({"META-INF/MANIFEST.MF", "sk/zenfil/Main.class", "sk/zenfil/Util.class", "app.properties"},
                           r);
         }},
        {"epub", "kniha.epub",
         [](Random& r) {
             return Zipped(
                 {"mimetype", "META-INF/container.xml", "OEBPS/content.opf", "OEBPS/chapter1.xhtml", "OEBPS/toc.ncx"},
                 r);
         }},
        {"png-made", "snimka.png", [](Random& r) { return PngSample(static_cast<std::uint32_t>(r())); }},
        {"jpg-made", "IMG_2041.JPG", [](Random& r) { return JpegSample(static_cast<std::uint32_t>(r())); }},
        {"pdf-made", "faktura.pdf", [](Random& r) { return PdfSample(static_cast<std::uint32_t>(r())); }},
        {"gz-made", "zaloha.tar.gz", [](Random& r) { return GzipSample(static_cast<std::uint32_t>(r())); }},
        {"gpg", "tajne.gpg", Gpg},
        {"pem", "privkey.pem", Pem},
        {"vcf", "kontakty.vcf", VCards},
        {"dat-zeros", "index.dat", HeaderAndZeros},
        {"dat-floats", "meranie.dat", Floats},
        {"bak-dos", "AUTOEXEC.BAK", DosBatch},
        {"nfo", "release.nfo", NfoArt},
        {"txt-koi8", "pismo-koi8.txt", [](Random& r) { return Koi8r(Sentences(kRussian, Between(300, 8000, r), r)); }},
        {"txt-1250", "ziadost.txt",
         [](Random& r) { return *Utf8ToWindows1250(Sentences(kSlovak, Between(300, 8000, r), r)); }},
        {"reg-utf16", "nastavenia.reg", [](Random& r) { return RegistryExport(true, r); }},
        {"ini-utf16", "desktop.ini", [](Random& r) { return RegistryExport(false, r); }},
        {"pyc", "modul.cpython-311.pyc", Pyc},
        {"kdbx", "hesla.kdbx", Kdbx},
    };
    // Seeded once for the whole corpus: 22 makers with perKind 3 give 66 files, the three of each
    // kind side by side, and perKind 0 gives none.
    Random random(seed);
    std::vector<SyntheticFile> files;
    for (const Maker& maker : makers) {
        for (std::size_t i = 0; i < perKind; ++i) files.push_back({maker.name, maker.kind, maker.make(random)});
    }
    return files;
}
