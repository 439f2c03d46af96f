/*
 * Walks a deciphered JPEG head segment by segment, starting just after its start-of-image marker.
 * For each segment it checks the marker code and checks the length against what the segment's own
 * fields imply; after the start of scan it checks the entropy-coded bytes. A segment that runs
 * past the head ends the walk as Fits, and so does a head too short for another marker and length.
 * Only a head without the JPEG start bytes gives Unknown.
 */
#include "keycheck/ByteFields.h"
#include "keycheck/FormatStructures.h"

namespace {

constexpr std::uint8_t kStartOfScan = 0xDA;

bool IsSegmentMarker(std::uint8_t marker) {
    // Only markers followed by a length pass here; restart, start-of-image and end-of-image
    // markers (0xD0–0xD9) have no length and are turned away.
    return (marker >= 0xC0 && marker <= 0xCF && marker != 0xC8) || (marker >= 0xDA && marker <= 0xFE);
}

bool IsStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The segment's own fields against its length: tables whose sizes add up,
// a frame's components.
bool SegmentFits(std::uint8_t marker, std::span<const std::uint8_t> body) {
    if (marker == 0xDB) {  // quantization tables: 65 or 129 bytes each
        std::size_t at = 0;
        while (at < body.size()) {
            if ((body[at] & 0x0F) > 3 || (body[at] >> 4) > 1) return false;
            // Each table is one byte of precision and destination, then 64 values of one byte at
            // precision 0 or two bytes at precision 1. For example, a leading 0x10 steps 129
            // bytes.
            at += 1 + 64 * (1 + static_cast<std::size_t>(body[at] >> 4));
        }
        return at == body.size();
    }
    if (marker == 0xC4) {  // Huffman tables: 17 bytes and as many symbols as the counts say
        std::size_t at = 0;
        while (at < body.size()) {
            if (at + 17 > body.size() || (body[at] & 0x0F) > 3 || (body[at] >> 4) > 1) return false;
            std::size_t symbols = 0;
            // The 16 counts give how many symbol bytes follow. For example, counts that add up to
            // 12 make a table of 29 bytes.
            for (std::size_t i = 1; i <= 16; ++i) symbols += body[at + i];
            if (symbols > 256) return false;
            at += 17 + symbols;
        }
        return at == body.size();
    }
    if (IsStartOfFrame(marker)) {
        if (body.size() < 6) return false;
        const std::size_t components = body[5];
        const bool precision = body[0] == 8 || body[0] == 12 || body[0] == 16;
        // The body holds the precision, a two-byte height, a two-byte width, the component count,
        // and then three bytes per component, so three components need exactly 15 bytes.
        return precision && components >= 1 && components <= 4 && body.size() == 6 + 3 * components;
    }
    if (marker == kStartOfScan) {
        const std::size_t components = body.empty() ? 0 : body[0];
        // The body holds the count, two bytes per component and three closing bytes, so three
        // components make 10 bytes.
        return components >= 1 && components <= 4 && body.size() == 4 + 2 * components;
    }
    if (marker == 0xDD) return body.size() == 2;
    if (marker == 0xE0 && StartsWithBytes(body, 0, "JFIF")) return body.size() >= 9 && body[4] == 0 && body[5] == 1;
    if (marker == 0xE1 && StartsWithBytes(body, 0, "Exif")) {
        return body.size() >= 10 && body[4] == 0 && body[5] == 0 &&
               (StartsWithBytes(body, 6, "II*\x00") || StartsWithBytes(body, 6, "MM\x00*"));
    }
    return true;
}

// In the scan, a 0xFF is escaped by a zero or is a restart marker, until
// the next segment's marker ends the scan: a moved 0xFF or zero leaves
// 0xFF bytes before others.
bool ScanFits(std::span<const std::uint8_t> scan) {
    for (std::size_t at = 0; at + 1 < scan.size(); ++at) {
        if (scan[at] != 0xFF) continue;
        const std::uint8_t next = scan[at + 1];
        const bool restart = next >= 0xD0 && next <= 0xD7;
        if (next == 0x00 || next == 0xFF || restart) continue;
        // Any other byte after 0xFF must be a marker that ends the scan. For example, 0xFF 0x45 is
        // broken.
        return next >= 0xC0;
    }
    return true;
}

}  // namespace

StructureFit JpegStructure(const DecipheredFile& file) {
    const std::span<const std::uint8_t> head = file.head;
    if (!StartsWithBytes(head, 0, "\xFF\xD8\xFF")) return StructureFit::Unknown;
    std::size_t at = 2;
    while (at + 4 <= head.size()) {
        if (head[at] != 0xFF) return StructureFit::Broken;
        const std::uint8_t marker = head[at + 1];
        if (marker == 0xFF) {  // fill
            ++at;
            continue;
        }
        if (!IsSegmentMarker(marker)) return StructureFit::Broken;
        const std::size_t length = BigEndian16(head, at + 2);
        if (length < 2) return StructureFit::Broken;
        // A length counts its own two bytes but not the marker's, so the segment ends at at + 2 +
        // length.
        if (at + 2 + length > head.size()) return StructureFit::Fits;
        if (!SegmentFits(marker, head.subspan(at + 4, length - 2))) return StructureFit::Broken;
        at += 2 + length;
        if (marker == kStartOfScan) return ScanFits(head.subspan(at)) ? StructureFit::Fits : StructureFit::Broken;
    }
    return StructureFit::Fits;
}
