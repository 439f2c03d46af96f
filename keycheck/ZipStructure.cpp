#include <algorithm>
#include <optional>

#include "keycheck/ByteFields.h"
#include "keycheck/FormatStructures.h"

namespace {

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
// The central directory of an office document or a small archive fits in
// a few KiB; a larger one is read as far as this.
constexpr std::size_t kDirectoryReach = std::size_t{16} << 10;
constexpr std::size_t kEntryHeaderSize = 46;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;

struct EndRecord {
    std::uint64_t at = 0;  // in the file
    std::uint16_t entries = 0;
    std::uint32_t directorySize = 0;
    std::uint32_t directoryAt = 0;
};

// The end record whose comment runs exactly to the file's end, searched
// from the end as the format's readers do.
std::optional<EndRecord> FindEndRecord(std::span<const std::uint8_t> tail, std::uint64_t fileSize) {
    if (tail.size() < kEndRecordSize) return std::nullopt;
    for (std::size_t at = tail.size() - kEndRecordSize + 1; at-- > 0;) {
        if (!StartsWithBytes(tail, at, "PK\x05\x06")) continue;
        if (at + kEndRecordSize + LittleEndian16(tail, at + 20) != tail.size()) continue;
        const bool oneDisk = LittleEndian16(tail, at + 4) == 0 && LittleEndian16(tail, at + 6) == 0 &&
                             LittleEndian16(tail, at + 8) == LittleEndian16(tail, at + 10);
        if (!oneDisk) return std::nullopt;
        return EndRecord{fileSize - tail.size() + at, LittleEndian16(tail, at + 10), LittleEndian32(tail, at + 12),
                         LittleEndian32(tail, at + 16)};
    }
    return std::nullopt;
}

bool IsNameByte(std::uint8_t byte) {
    return byte >= 0x20 && byte != 0x7F;
}

bool IsKnownMethod(std::uint16_t method) {
    constexpr std::uint16_t kMethods[] = {0, 8, 9, 12, 14, 93, 95, 98, 99};
    return std::find(std::begin(kMethods), std::end(kMethods), method) != std::end(kMethods);
}

// Where an entry's data ends, in the file: a local header of 30 bytes and
// its name, then the data. What may stand between that and the next
// entry's local header: the local header's extra field (which need not be
// the directory's), a data descriptor.
constexpr std::uint64_t kLocalHeaderSize = 30;
constexpr std::uint64_t kMostBetweenEntries = 512;

// Writers put the members one after another, in the directory's order: the
// next one starts where this one's data ends, give or take an extra field.
bool FollowsOn(std::uint64_t dataEnd, std::uint64_t next) {
    return next >= dataEnd && next - dataEnd <= kMostBetweenEntries;
}

// The entries of the directory, as far as it was read: each signed, of a
// known method, with a name of name bytes and a local header before the
// directory, each starting where the one before it ends.
bool EntriesFit(std::span<const std::uint8_t> directory, const EndRecord& end, bool whole) {
    std::size_t at = 0;
    std::size_t entries = 0;
    std::optional<std::uint64_t> dataEnd;
    while (at + kEntryHeaderSize <= directory.size()) {
        if (!StartsWithBytes(directory, at, "PK\x01\x02")) return false;
        if (!IsKnownMethod(LittleEndian16(directory, at + 10))) return false;
        const std::size_t nameSize = LittleEndian16(directory, at + 28);
        const std::size_t rest = nameSize + LittleEndian16(directory, at + 30) + LittleEndian16(directory, at + 32);
        const std::uint32_t localAt = LittleEndian32(directory, at + 42);
        if (nameSize == 0 || (localAt != kZip64Marker && localAt >= end.directoryAt)) return false;
        const std::uint32_t packedSize = LittleEndian32(directory, at + 20);
        if (localAt == kZip64Marker || packedSize == kZip64Marker) return true;  // sizes stand elsewhere
        if (dataEnd && !FollowsOn(*dataEnd, localAt)) return false;
        dataEnd = std::uint64_t{localAt} + kLocalHeaderSize + nameSize + packedSize;
        const std::size_t nameEnd = std::min(directory.size(), at + kEntryHeaderSize + nameSize);
        if (!std::all_of(directory.begin() + static_cast<std::ptrdiff_t>(at + kEntryHeaderSize),
                         directory.begin() + static_cast<std::ptrdiff_t>(nameEnd), IsNameByte)) {
            return false;
        }
        at += kEntryHeaderSize + rest;
        ++entries;
    }
    if (!whole) return true;
    return at == directory.size() && entries == end.entries && (!dataEnd || FollowsOn(*dataEnd, end.directoryAt));
}

}  // namespace

StructureFit ZipStructure(const DecipheredFile& file) {
    if (!StartsWithBytes(file.head, 0, "PK\x03\x04") || file.size == 0 || !file.readAt) return StructureFit::Unknown;
    const std::size_t tailSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.size, kLongestComment + kEndRecordSize));
    // Most archives have no comment: the last bytes are the end record.
    const std::size_t firstLook = std::min<std::size_t>(tailSize, 4096);
    std::unique_ptr<WipedBytes> tail = file.readAt(file.size - firstLook, firstLook);
    if (!tail || tail->Size() != firstLook) return StructureFit::Unknown;
    std::optional<EndRecord> end = FindEndRecord(tail->Bytes(), file.size);
    if (!end && firstLook < tailSize) {
        tail = file.readAt(file.size - tailSize, tailSize);
        if (!tail || tail->Size() != tailSize) return StructureFit::Unknown;
        end = FindEndRecord(tail->Bytes(), file.size);
    }
    if (!end) return StructureFit::Broken;
    if (end->directoryAt == kZip64Marker || end->directorySize == kZip64Marker) return StructureFit::Fits;
    if (std::uint64_t{end->directoryAt} + end->directorySize != end->at) return StructureFit::Broken;
    const std::size_t reach = std::min<std::size_t>(end->directorySize, kDirectoryReach);
    const std::unique_ptr<WipedBytes> directory = file.readAt(end->directoryAt, reach);
    if (!directory || directory->Size() != reach) return StructureFit::Unknown;
    return EntriesFit(directory->Bytes(), *end, reach == end->directorySize) ? StructureFit::Fits
                                                                             : StructureFit::Broken;
}
