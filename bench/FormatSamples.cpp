/*
 * Builds whole sample files in memory: zip archives (one with a .docx's member names), PNG, JPEG,
 * PDF and gzip. Each keeps the structure its format lays out and puts random bytes where
 * compressed data would sit. Each public builder seeds its own mt19937 and draws sizes and noise
 * in a fixed order, so one seed always gives the same bytes; reordering the draws changes every
 * later byte. Small helpers write integers in either byte order, wrap a body as a PNG chunk or
 * JPEG segment, and take a chunk's CRC with Crc32.
 */
#include "bench/FormatSamples.h"

#include <random>
#include <span>

#include "keycheck/Crc32.h"

using namespace std::string_literals;

namespace {

// Low byte first and only the low 16 bits kept: 0x1234 gives 0x34 then 0x12.
std::string Little16(std::uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string Little32(std::uint32_t value) {
    return Little16(value & 0xFFFF) + Little16(value >> 16);
}

// High byte first: 0x1234 gives 0x12 then 0x34.
std::string Big16(std::uint32_t value) {
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

std::string Big32(std::uint32_t value) {
    return Big16(value >> 16) + Big16(value & 0xFFFF);
}

// Each byte is the low 8 bits of one draw, so a string of n bytes moves the generator n steps.
std::string Noise(std::size_t size, std::mt19937& random) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

std::uint32_t CrcOf(const std::string& bytes) {
    return Crc32({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Both ends are included: Between(1, 4) can give 4.
std::size_t Between(std::size_t low, std::size_t high, std::mt19937& random) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
}

std::string PngChunk(const std::string& type, const std::string& data) {
    // The length counts only the data, while the CRC covers the type and the data together, as PNG
    // requires; an empty IEND's CRC is over its four type letters alone.
    return Big32(static_cast<std::uint32_t>(data.size())) + type + data + Big32(CrcOf(type + data));
}

std::string JpegSegment(std::uint8_t marker, const std::string& body) {
    // The length field counts its own two bytes, hence body size plus 2.
    return "\xFF"s + static_cast<char>(marker) + Big16(static_cast<std::uint32_t>(body.size() + 2)) + body;
}

}  // namespace

// For each name, the data size is drawn first, then its bytes, then a random value for the CRC
// slot; the size field repeats the data's size and the uncompressed size is three times it. With
// no names the result is only the end record, with counts of zero.
std::string ZipSample(const std::vector<std::string>& entries, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string archive, directory;
    for (const std::string& name : entries) {
        const std::string data = Noise(Between(100, 3000, random), random);
        const auto size = static_cast<std::uint32_t>(data.size());
        const std::uint32_t crc = static_cast<std::uint32_t>(random());
        // Shared by the local header and the central directory entry, so the two agree field for
        // field.
        const std::string common = Little16(20) + Little16(0) + Little16(8) + Little16(0x6000) + Little16(0x5821) +
                                   Little32(crc) + Little32(size) + Little32(size * 3) +
                                   Little16(static_cast<std::uint32_t>(name.size())) + Little16(0);
        // Taken before the local header is appended, so the directory entry points at this
        // member's own signature.
        const auto offset = static_cast<std::uint32_t>(archive.size());
        archive += "PK\x03\x04"s + common + name + data;
        directory += "PK\x01\x02"s + Little16(0x031E) + common + Little16(0) + Little16(0) + Little16(0) +
                     Little32(0x81A40000) + Little32(offset) + name;
    }
    // Every local member is written by now, so the central directory begins here.
    const auto directoryAt = static_cast<std::uint32_t>(archive.size());
    const auto count = static_cast<std::uint32_t>(entries.size());
    return archive + directory + "PK\x05\x06"s + Little16(0) + Little16(0) + Little16(count) + Little16(count) +
           Little32(static_cast<std::uint32_t>(directory.size())) + Little32(directoryAt) + Little16(0);
}

std::string OfficeDocumentSample(std::uint32_t seed) {
    return ZipSample(
        {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels", "word/styles.xml",
         "word/settings.xml", "word/fontTable.xml", "docProps/core.xml", "docProps/app.xml"},
        seed);
}

std::string PngSample(std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto width = static_cast<std::uint32_t>(Between(16, 2000, random));
    const auto height = static_cast<std::uint32_t>(Between(16, 2000, random));
    std::string png = "\x89PNG\r\n\x1A\n"s + PngChunk("IHDR", Big32(width) + Big32(height) + "\x08\x02\0\0\0"s);
    png += PngChunk("pHYs", Big32(2835) + Big32(2835) + "\x01"s);
    // One to four IDAT chunks follow, each with 500 to 8192 noise bytes.
    for (std::size_t chunk = Between(1, 4, random); chunk > 0; --chunk) {
        png += PngChunk("IDAT", Noise(Between(500, 8192, random), random));
    }
    return png + PngChunk("IEND", "");
}

std::string JpegSample(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string jpeg = "\xFF\xD8"s + JpegSegment(0xE0, "JFIF\0\x01\x01\0\0\x01\0\x01\0\0"s);
    // A zero byte, then 64 entries drawn from 1 to 99, so none of them is zero.
    std::string table(1, '\0');
    for (int i = 0; i < 64; ++i) table += static_cast<char>(Between(1, 99, random));
    jpeg += JpegSegment(0xDB, table);
    jpeg += JpegSegment(0xC0, "\x08"s + Big16(static_cast<std::uint32_t>(Between(16, 4000, random))) +
                                  Big16(static_cast<std::uint32_t>(Between(16, 4000, random))) +
                                  "\x03\x01\x22\x00\x02\x11\x00\x03\x11\x00"s);
    // Luminance DC: twelve symbols over lengths 2 to 9.
    jpeg += JpegSegment(0xC4, "\x00\x00\x01\x05\x01\x01\x01\x01\x01\x01\0\0\0\0\0\0\0"s +
                                  "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B"s);
    jpeg += JpegSegment(0xDA, "\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00"s);
    std::string scan;
    for (std::size_t i = Between(2000, 30000, random); i > 0; --i) {
        const auto byte = static_cast<char>(random());
        scan += byte;
        // A 0xFF inside the scan is followed by a zero byte so it is not read as a marker; the
        // scan can therefore be longer than the number of draws.
        if (byte == '\xFF') scan += '\0';
    }
    // The scan ends with the end-of-image marker.
    return jpeg + scan + "\xFF\xD9"s;
}

std::string PdfSample(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string pdf = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    // Records each object's offset before writing it; object numbers start at 1 because the number
    // is the count after the push.
    const auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>");
    const std::string content = "\x78\x9C"s + Noise(Between(1000, 20000, random), random);
    object("<< /Length " + std::to_string(content.size()) + " /Filter /FlateDecode >>\nstream\n" + content +
           "\nendstream");
    const std::size_t xref = pdf.size();
    // Entry 0 is the free-list head, which is why the count and /Size are the number of objects
    // plus one.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        const std::string number = std::to_string(offset);
        // Each offset is zero-padded to ten digits: 15 becomes 0000000015.
        pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    return pdf + "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

std::string GzipSample(std::uint32_t seed) {
    std::mt19937 random(seed);
    // A dynamic Huffman block first, as compressors write.
    std::string deflated = Noise(Between(500, 20000, random), random);
    // Bits 1 and 2 of the first byte hold the block type; clearing them and setting 0x04 makes
    // them binary 10, while bit 0 stays random.
    deflated[0] = static_cast<char>((deflated[0] & ~0x06) | 0x04);
    // The 0x08 flag says a zero-terminated file name follows the header; the trailer's CRC is a
    // random value and its size field is three times the deflated length.
    return "\x1F\x8B\x08\x08"s + Little32(static_cast<std::uint32_t>(random())) + "\x00\x03"s + "zaloha-" +
           std::to_string(seed) + ".tar" + '\0' + deflated + Little32(static_cast<std::uint32_t>(random())) +
           Little32(static_cast<std::uint32_t>(deflated.size() * 3));
}
