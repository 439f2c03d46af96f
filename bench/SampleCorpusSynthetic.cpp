/*
 * Builds an in-memory corpus of synthetic files from one seeded Mersenne Twister. Each generator
 * writes the fixed header bytes of its kind, then fills the rest with prose from the sentence
 * lists, numbers, zeros or random bytes. SyntheticCorpus walks a fixed table of makers and calls
 * each one perKind times, all drawing from the same generator in that order. Every size, choice
 * and byte comes from that shared stream, so the same seed and perKind give the same files.
 * Changing perKind or the makers' order shifts the draws of every later file.
 */
#include "bench/SampleCorpusSynthetic.h"

#include <array>
#include <cstdio>
#include <functional>
#include <random>
#include <string_view>

#include "codepage/Windows1250.h"

using namespace std::string_literals;

namespace {

using Random = std::mt19937;

// Uniform over 0 to limit - 1 inclusive, so Below(5, r) == 0 holds about one time in five.
std::size_t Below(std::size_t limit, Random& random) {
    return std::uniform_int_distribution<std::size_t>(0, limit - 1)(random);
}

// Both ends are inclusive: Between(40, 2000) asks Below for one of 1961 values and adds 40.
std::size_t Between(std::size_t low, std::size_t high, Random& random) {
    return low + Below(high - low + 1, random);
}

// Sentence pools that Prose picks from with repetition; ShortNoteWithEndMark and OfficeDocument
// may recode them to Windows-1250.
const std::vector<std::string_view> kRussian = {
    "Добрый день, коллеги.",
    "Отчёт за третий квартал готов и лежит в общей папке.",
    "Мы встретимся в понедельник в десять часов утра.",
    "Пожалуйста, проверьте цифры в таблице продаж.",
    "Погода была холодной, но мы всё-таки поехали на дачу.",
    "Спасибо за письмо и за подробные замечания.",
    "Новая версия программы работает быстрее и надёжнее.",
    "Бабушка испекла пирог с яблоками и корицей.",
    "Договор подписан обеими сторонами.",
    "Завтра будет собрание жильцов нашего дома.",
    "Я прочитал книгу за два вечера, она очень интересная.",
    "Счёт за электричество пришёл вчера.",
};
const std::vector<std::string_view> kGreek = {
    "Καλημέρα σε όλους.",
    "Η συνάντηση θα γίνει την Τρίτη στις έντεκα.",
    "Σας στέλνω την αναφορά για τον προϋπολογισμό.",
    "Ο καιρός ήταν ζεστός και πήγαμε στη θάλασσα.",
    "Ευχαριστώ πολύ για τη βοήθειά σας.",
    "Το νέο πρόγραμμα λειτουργεί χωρίς προβλήματα.",
    "Η γιαγιά μου μαγείρεψε μουσακά για όλη την οικογένεια.",
    "Παρακαλώ ελέγξτε τα στοιχεία στον πίνακα.",
    "Το συμβόλαιο υπογράφηκε χθες το απόγευμα.",
    "Διάβασα το βιβλίο σε δύο μέρες.",
};
const std::vector<std::string_view> kSlovak = {
    "Ahoj, posielam ti zoznam vecí na výlet.",
    "Nezabudni kúpiť mlieko, chlieb a maslo.",
    "Stretnutie je presunuté na štvrtok o deviatej.",
    "Ďakujem za pomoc s opravou auta.",
    "Faktúru za plyn treba zaplatiť do konca mesiaca.",
    "Deti majú v piatok školský výlet do Tatier.",
    "Heslo k sieti je na lístku v kuchyni.",
    "Zavolaj prosím babke, má zajtra narodeniny.",
};
const std::vector<std::string_view> kGerman = {
    "Hallo zusammen, hier die Notizen vom Treffen.",
    "Bitte die Rechnung bis Freitag überweisen.",
    "Der Schlüssel liegt beim Nachbarn im Erdgeschoss.",
    "Morgen früh fahren wir um sieben Uhr los.",
    "Vielen Dank für die schnelle Antwort.",
    "Die Heizung im Büro ist schon wieder kaputt.",
};
const std::vector<std::string_view> kEnglish = {
    "Remember to call the plumber about the kitchen sink.", "The meeting moved to Thursday at nine.",
    "Pick up the parcel from the post office before noon.", "Thanks for the notes, they helped a lot.",
    "Backup drive is in the second drawer of the desk.",    "Dinner at the usual place on Saturday?",
};

// Adds whole sentences until the length reaches bytes, so the result overshoots by up to one
// sentence and its separators, plus the final newline; bytes of 0 gives just "\n". After each
// sentence a newline replaces the space one time in five, and one time in twelve an extra newline
// leaves a blank line.
std::string Prose(const std::vector<std::string_view>& sentences, std::size_t bytes, Random& random) {
    std::string text;
    while (text.size() < bytes) {
        text += sentences[Below(sentences.size(), random)];
        text += Below(5, random) == 0 ? "\n" : " ";
        if (Below(12, random) == 0) text += "\n";
    }
    return text + "\n";
}

std::string NumericTable(Random& random) {
    // The header line comes only half the time, so some tables start straight with data.
    std::string table = Below(2, random) == 0 ? "time,temperature,pressure,humidity\n" : "";
    const std::size_t rows = Between(40, 2000, random);
    // The temperature starts between 15.0 and 24.9, then walks by -0.10 to +0.10 per row.
    double temperature = 15.0 + static_cast<double>(Below(100, random)) / 10;
    for (std::size_t row = 0; row < rows; ++row) {
        temperature += static_cast<double>(static_cast<int>(Below(21, random)) - 10) / 100;
        char line[96];
        // The time fields come from the row index alone: minute row % 60, hour row / 60 % 24, day
        // 1 + row / 30 % 28, month 1 + row / 900 % 12, so row 95 gives month 1, day 4, 01:35.
        // Pressure runs from 1000.0 to 1029.9 and humidity from 30 to 89.
        std::snprintf(line, sizeof line, "2024-%02zu-%02zu %02zu:%02zu:00,%.2f,%.1f,%zu\n", 1 + row / 900 % 12,
                      1 + row / 30 % 28, row / 60 % 24, row % 60, temperature,
                      1000.0 + static_cast<double>(Below(300, random)) / 10, 30 + Below(60, random));
        table += line;
    }
    return table;
}

std::string ShortNoteWithEndMark(Random& random) {
    // German one time in three; otherwise a second draw picks English or Slovak with even odds, so
    // each language comes about a third of the time.
    const std::vector<std::string_view>& language =
        Below(3, random) == 0 ? kGerman : (Below(2, random) == 0 ? kEnglish : kSlovak);
    std::string note = Prose(language, Between(40, 900, random), random);
    // Half the notes are recoded to Windows-1250; when the conversion yields no value the UTF-8
    // text is kept.
    if (Below(2, random) == 0) note = Utf8ToWindows1250(note).value_or(note);
    return note + "\x1A";
}

// Each int is written as one char, so values 0 to 255 land as those byte values.
void Append(std::string& out, std::initializer_list<int> bytes) {
    for (const int byte : bytes) out += static_cast<char>(byte);
}

void AppendRandom(std::string& out, std::size_t count, Random& random) {
    // One generator draw per byte, keeping its low 8 bits.
    for (std::size_t i = 0; i < count; ++i) out += static_cast<char>(random() & 0xFF);
}

// Least significant byte first: 0x01020304 becomes 04 03 02 01.
void AppendLittle32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// Most significant byte first: 0x01020304 becomes 01 02 03 04.
void AppendBig32(std::string& out, std::uint32_t value) {
    for (int i = 3; i >= 0; --i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// 188-byte packets: sync byte, PID, continuity counter, compressed payload.
std::string TransportStream(Random& random) {
    std::string stream;
    // Each packet is 4 header bytes plus 184 payload bytes.
    const std::size_t packets = Between(50, 1500, random);
    for (std::size_t i = 0; i < packets; ++i) {
        // PIDs repeat in cycles of 20: packet 0 of each cycle gets 0, packet 1 gets 0x1000, and
        // the rest get 0x100 or 0x101 at random.
        const int pid = i % 20 == 0 ? 0 : (i % 20 == 1 ? 0x1000 : 0x100 + static_cast<int>(Below(2, random)));
        // The second byte carries 0x40 on every seventh packet together with the PID's high bits.
        // The last header byte keeps 0x10 and counts i modulo 16, so packet 17 carries 0x11.
        Append(stream, {0x47, (i % 7 == 0 ? 0x40 : 0) | (pid >> 8), pid & 0xFF, 0x10 | static_cast<int>(i & 0x0F)});
        // Only PID 0 is below 0x100, so only its packets are filled with 0xFF; all others get
        // random payload.
        if (pid < 0x100) {
            stream.append(184, static_cast<char>(0xFF));
        } else {
            AppendRandom(stream, 184, random);
        }
    }
    return stream;
}

// A dynamic disk image: its footer copy, the sparse header, the block table,
// then sectors of a file system, zeros mostly, some data.
std::string DiskImage(Random& random) {
    // The fixed fields up to "Wi2k" fill 40 bytes; the resize to 512 pads them with zeros.
    std::string image = "conectix";
    Append(image, {0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0});
    AppendBig32(image, static_cast<std::uint32_t>(random()));
    image += "vpc ";
    Append(image, {0, 5, 0, 3});
    image += "Wi2k";
    image.resize(512, '\0');
    // This starts at offset 512 and is padded to 1536, where the table begins.
    image += "cxsparse";
    image.resize(1536, '\0');
    // 128 big-endian entries fill offsets 1536 to 2048: entries 0, 1 and 2 hold 4, 4101 and 8198,
    // and all others hold 0xFFFFFFFF.
    for (int entry = 0; entry < 128; ++entry) AppendBig32(image, entry < 3 ? 4 + entry * 4097 : 0xFFFFFFFF);
    image.resize(4096, '\0');
    // The sectors start at 4096; about one in three is random and the rest are zeros.
    const std::size_t sectors = Between(16, 120, random);
    for (std::size_t s = 0; s < sectors; ++s) {
        if (Below(3, random) == 0) {
            AppendRandom(image, 512, random);
        } else {
            image.append(512, '\0');
        }
    }
    return image;
}

std::string OggPage(int headerType, std::uint32_t serial, std::uint32_t sequence, const std::string& payload) {
    std::string page = "OggS";
    Append(page, {0, headerType});
    page.append(8, '\0');
    AppendLittle32(page, serial);
    AppendLittle32(page, sequence);
    AppendLittle32(page, 0);  // no checksum: nothing here reads it
    // Lacing splits the payload into 255-byte runs plus a final remainder entry. For example, 4000
    // bytes give fifteen 255s and 175, which is sixteen entries. A payload that is an exact
    // multiple of 255 ends in a 0 entry.
    std::size_t left = payload.size();
    std::string lacing;
    while (left >= 255) {
        lacing += static_cast<char>(255);
        left -= 255;
    }
    lacing += static_cast<char>(left);
    // The entry count is stored in one byte; the largest payload here, 4000 bytes, needs 16.
    page += static_cast<char>(lacing.size());
    return page + lacing + payload;
}

std::string OggStream(bool opus, Random& random) {
    // All pages of one stream share this serial.
    const auto serial = static_cast<std::uint32_t>(random());
    std::string first = opus ? "OpusHead" : "\x01vorbis";
    // Together with its prefix, the first packet comes to 19 or 30 bytes.
    AppendRandom(first, opus ? 11 : 23, random);
    std::string stream = OggPage(2, serial, 0, first);
    std::string tags = opus ? "OpusTags" : "\x03vorbis";
    // The s suffix makes a std::string that keeps the embedded zero bytes, where a plain string
    // literal would stop at the first one.
    tags += "\x0D\0\0\0Lavf60.16.100"s;
    stream += OggPage(0, serial, 1, tags);
    const std::size_t pages = Between(3, 40, random);
    // The audio pages continue the sequence numbers from 2, after the two header pages, each with
    // 500 to 4000 random bytes.
    for (std::uint32_t page = 2; page < pages + 2; ++page) {
        std::string audio;
        AppendRandom(audio, Between(500, 4000, random), random);
        stream += OggPage(0, serial, page, audio);
    }
    return stream;
}

// A compound document: its header, a FAT, the directory, a Word stream
// holding 8-bit text.
std::string OfficeDocument(Random& random) {
    std::string doc;
    Append(doc, {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1});
    doc.append(16, '\0');
    Append(doc, {0x3E, 0, 3, 0, 0xFE, 0xFF, 9, 0, 6, 0});
    doc.resize(512, '\0');
    // 128 little-endian entries fill offsets 512 to 1024: entry k holds k + 1 for k below 8, and
    // the rest hold 0xFFFFFFFF.
    for (int entry = 0; entry < 128; ++entry) AppendLittle32(doc, entry < 8 ? entry + 1 : 0xFFFFFFFF);
    // Appends a 128-byte entry to doc: the name with a zero byte after each character, padded to
    // 64 bytes, then a length byte for the name's two-byte units plus two more, so "Root Entry"
    // stores 22.
    const auto directoryEntry = [&](std::string_view name) {
        std::string entry;
        for (const char c : name) Append(entry, {c, 0});
        entry.resize(64, '\0');
        Append(entry, {static_cast<int>(name.size() * 2 + 2), 0, 2, 1});
        entry.resize(128, '\0');
        doc += entry;
    };
    // Four entries take 512 bytes, ending at 1536.
    for (const std::string_view name : {"Root Entry", "WordDocument", "1Table", "\x05SummaryInformation"}) {
        directoryEntry(name);
    }
    // The 512-byte block at 1536 opens with these four bytes; the text follows at 2048.
    Append(doc, {0xEC, 0xA5, 0xC1, 0});
    doc.resize(doc.size() + 508, '\0');
    const std::string text = Prose(Below(2, random) == 0 ? kSlovak : kGerman, Between(500, 6000, random), random);
    doc += Utf8ToWindows1250(text).value_or(text);
    // Rounds up to whole 512-byte sectors: text ending at 5048 is padded to 5120.
    doc.resize((doc.size() + 511) / 512 * 512, '\0');
    return doc;
}

std::string ZippedOffice(Random& random) {
    // The s suffix keeps the zero bytes inside the literal; these ten bytes are followed by 16
    // random ones.
    std::string zip = "PK\x03\x04\x14\0\0\0\x08\0"s;
    AppendRandom(zip, 16, random);
    // 19 is the length of the name below, as a little-endian 16-bit value followed by two zero
    // bytes.
    Append(zip, {19, 0, 0, 0});
    zip += "[Content_Types].xml";
    AppendRandom(zip, Between(2000, 20000, random), random);
    return zip;
}

std::string Database(Random& random) {
    // The signature with its terminating zero byte, 16 bytes in all.
    std::string db = "SQLite format 3"s + '\0';
    Append(db, {0x10, 0, 1, 1, 0, 0x40, 0x20, 0x20});
    // The pad to 100 bytes places the 0x0D at offset 100.
    db.resize(100, '\0');
    db += "\x0D";
    db.resize(4096 - 600, '\0');
    // Prose always returns more than 500 bytes, so substr yields exactly 500, ending at 3996
    // before the pad to 4096.
    db += Prose(kEnglish, 500, random).substr(0, 500);
    db.resize(4096, '\0');
    const std::size_t pages = Between(2, 12, random);
    // Each further page is 4096 bytes (0x0D, 2047 zeros, then 2048 bytes of text), so the file
    // size stays a multiple of 4096.
    for (std::size_t page = 0; page < pages; ++page) {
        std::string body = "\x0D";
        body.resize(2048, '\0');
        body += Prose(Below(2, random) == 0 ? kSlovak : kEnglish, 2048, random).substr(0, 2048);
        db += body;
    }
    return db;
}

std::string Settings(Random& random) {
    // Names are drawn with repetition, so a file may repeat a section and a section may repeat a
    // key.
    static const char* kSections[] = {"General", "Network", "Display", "Paths", "Recent"};
    static const char* kKeys[] = {"Enabled", "Timeout", "Width", "Height", "Language", "Folder", "Proxy", "Theme"};
    std::string ini;
    // 1 to 5 sections, each with 2 to 10 keys whose values run from 0 to 1999, and each followed
    // by a blank line.
    const std::size_t sections = Between(1, 5, random);
    for (std::size_t s = 0; s < sections; ++s) {
        ini += '[';
        ini += kSections[Below(5, random)];
        ini += "]\n";
        const std::size_t keys = Between(2, 10, random);
        for (std::size_t k = 0; k < keys; ++k) {
            ini += kKeys[Below(8, random)];
            ini += '=';
            ini += std::to_string(Below(2000, random));
            ini += '\n';
        }
        ini += "\n";
    }
    return ini;
}

std::string RandomBytes(Random& random) {
    std::string bytes;
    AppendRandom(bytes, Between(100, 100000, random), random);
    return bytes;
}

// One kind of corpus file: its group label, its file name and the generator for its content.
struct Maker {
    const char* kind;
    const char* name;
    std::function<std::string(Random&)> make;
};

}  // namespace

std::vector<SyntheticFile> SyntheticCorpus(std::size_t perKind, std::uint32_t seed) {
    // 17 makers, so 17 × perKind files grouped by kind in this order; perKind 0 gives an empty
    // vector. Two kinds share OfficeDocument and two share RandomBytes, differing only in name and
    // label.
    const std::vector<Maker> makers = {
        {"txt-ru", "pismo.txt", [](Random& r) { return Prose(kRussian, Between(200, 20000, r), r); }},
        {"txt-el", "gramma.txt", [](Random& r) { return Prose(kGreek, Between(200, 20000, r), r); }},
        {"csv-num", "measured.csv", NumericTable},
        {"txt-ctrlz", "note.txt", ShortNoteWithEndMark},
        {"ts", "clip.ts", TransportStream},
        {"vhd", "disk.vhd", DiskImage},
        {"ogg", "song.ogg", [](Random& r) { return OggStream(false, r); }},
        {"opus", "voice.opus", [](Random& r) { return OggStream(true, r); }},
        {"doc", "letter.doc", OfficeDocument},
        {"bak-doc", "letter.bak", OfficeDocument},
        {"bak-zip", "table.bak", ZippedOffice},
        {"sqlite", "store.sqlite", Database},
        {"ini", "settings.ini", Settings},
        {"noext-text", "poznamky", [](Random& r) { return Prose(kSlovak, Between(300, 8000, r), r); }},
        {"noext-ru", "zametki", [](Random& r) { return Prose(kRussian, Between(300, 8000, r), r); }},
        {"dat-random", "noise.dat", RandomBytes},
        {"noext-random", "noise", RandomBytes},
    };
    // One generator serves every maker, so each file's content depends on how many draws the
    // earlier files took.
    Random random(seed);
    std::vector<SyntheticFile> files;
    for (const Maker& maker : makers) {
        for (std::size_t i = 0; i < perKind; ++i) files.push_back({maker.name, maker.kind, maker.make(random)});
    }
    return files;
}
