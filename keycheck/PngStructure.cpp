#include <algorithm>

#include "keycheck/ByteFields.h"
#include "keycheck/Crc32.h"
#include "keycheck/FormatStructures.h"

namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr std::uint32_t kLongestChunk = 0x7FFFFFFF;

bool IsChunkTypeByte(std::uint8_t byte) {
    return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z';
}

}  // namespace

// Every chunk the head holds whole has its CRC; one the head cuts has at
// least a name of letters and a length the format allows.
StructureFit PngStructure(const DecipheredFile& file) {
    const std::span<const std::uint8_t> head = file.head;
    // The database knows a PNG by its first four bytes; the rest of the
    // signature is there to be broken.
    if (!StartsWithBytes(head, 0, "\x89PNG")) return StructureFit::Unknown;
    if (!StartsWithBytes(head, 4, "\r\n\x1A\n"))
        return head.size() < kSignatureSize ? StructureFit::Unknown : StructureFit::Broken;
    if (!StartsWithBytes(head, kSignatureSize + 4, "IHDR") && head.size() >= kSignatureSize + 8) {
        return StructureFit::Broken;
    }
    std::size_t at = kSignatureSize;
    bool checkedOne = false;
    while (at + 8 <= head.size()) {
        const std::uint32_t length = BigEndian32(head, at);
        if (length > kLongestChunk ||
            !std::all_of(head.begin() + static_cast<std::ptrdiff_t>(at + 4),
                         head.begin() + static_cast<std::ptrdiff_t>(at + 8), IsChunkTypeByte)) {
            return StructureFit::Broken;
        }
        if (at + 12 + std::size_t{length} > head.size()) break;
        const std::uint32_t crc = Crc32(head.subspan(at + 4, 4 + std::size_t{length}));
        if (crc != BigEndian32(head, at + 8 + length)) return StructureFit::Broken;
        checkedOne = true;
        at += 12 + std::size_t{length};
    }
    return checkedOne ? StructureFit::Fits : StructureFit::Unknown;
}
