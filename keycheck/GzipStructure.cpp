/*
 * Judges the head of a deciphered gzip file. It checks the reserved flag bits, extra flags and
 * system byte of the fixed ten-byte header, then steps over the optional extra field, name and
 * comment in the order the flags give, and then reads the type bits of the first deflate block.
 * Anything that runs past the head counts as Fits, because there is nothing more to judge.
 */
#include <algorithm>
#include <optional>

#include "keycheck/ByteFields.h"
#include "keycheck/FormatStructures.h"

namespace {

constexpr std::uint8_t kExtraField = 0x04;
constexpr std::uint8_t kName = 0x08;
constexpr std::uint8_t kComment = 0x10;
constexpr std::uint8_t kReservedFlags = 0xE0;
constexpr std::size_t kHeaderSize = 10;
// The systems the format names; 255 for none.
constexpr std::uint8_t kLastSystem = 13;

// A name or comment: text up to its zero. Past the head it is not judged.
std::optional<std::size_t> TextEnd(std::span<const std::uint8_t> head, std::size_t at) {
    for (; at < head.size(); ++at) {
        if (head[at] == 0) return at + 1;
        // A control byte other than newline or tab inside a name or comment marks the header as
        // broken.
        if (head[at] < 0x20 && head[at] != '\n' && head[at] != '\t') return std::nullopt;
    }
    return head.size();
}

}  // namespace

StructureFit GzipStructure(const DecipheredFile& file) {
    const std::span<const std::uint8_t> head = file.head;
    if (!StartsWithBytes(head, 0, "\x1F\x8B\x08") || head.size() < kHeaderSize + 1) return StructureFit::Unknown;
    const std::uint8_t flags = head[3];
    const std::uint8_t extraFlags = head[8];
    const std::uint8_t system = head[9];
    if ((flags & kReservedFlags) != 0 || (extraFlags != 0 && extraFlags != 2 && extraFlags != 4) ||
        (system > kLastSystem && system != 0xFF)) {
        return StructureFit::Broken;
    }
    std::size_t at = kHeaderSize;
    if ((flags & kExtraField) != 0) {
        if (at + 2 > head.size()) return StructureFit::Fits;
        // The two-byte length counts only the field's data, so at also steps over the length
        // itself. An at that lands past the head skips the texts below and ends as Fits.
        at += 2 + LittleEndian16(head, at);
    }
    for (const std::uint8_t text : {kName, kComment}) {
        if ((flags & text) == 0 || at >= head.size()) continue;
        const std::optional<std::size_t> end = TextEnd(head, at);
        if (!end) return StructureFit::Broken;
        at = *end;
    }
    // In the first byte of deflate data, bit 0 is the final-block flag and bits 1–2 are the block
    // type.
    if (at >= head.size()) return StructureFit::Fits;
    // The first deflate block's type: 3 is reserved.
    return ((head[at] >> 1) & 0x03) == 0x03 ? StructureFit::Broken : StructureFit::Fits;
}
