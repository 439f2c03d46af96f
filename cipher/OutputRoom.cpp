/*
 * Decides before any byte is written whether an output fits its folder. The last part of the name
 * is measured in the unit the file system counts, bytes or UTF-16 units, and checked first; then
 * the size is checked against the largest file, the process's file limit and the free bytes, in
 * that order. The first limit exceeded gives the refusal, with the value found and the limit; an
 * unknown limit is skipped.
 */
#include "cipher/OutputRoom.h"

#include "cipher/FolderPart.h"

namespace {

std::string LastPart(const std::string& name) {
    return NamePartOf(name);
}

// The bytes of the UTF-8 character that starts with lead, or 1 for a byte
// that starts none.
std::size_t CharacterBytes(unsigned char lead) {
    // Leads 0xC0, 0xC1 and 0xF5 up start no valid character and count as one byte.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

bool ContinuesCharacter(std::string_view name, std::size_t start, std::size_t bytes) {
    if (start + bytes > name.size()) return false;
    for (std::size_t i = start + 1; i < start + bytes; ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) return false;
    }
    return true;
}

std::uint64_t Utf16Units(std::string_view name) {
    std::uint64_t units = 0;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t bytes = CharacterBytes(static_cast<unsigned char>(name[i]));
        // A broken sequence counts its lead alone; each stray continuation byte after it then
        // counts one unit too.
        if (!ContinuesCharacter(name, i, bytes)) bytes = 1;
        // Beyond the first plane a character takes a surrogate pair.
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return units;
}

}  // namespace

std::uint64_t NameLength(std::string_view name, NameUnit unit) {
    return unit == NameUnit::Utf16 ? Utf16Units(name) : name.size();
}

std::optional<JobOutcome> RefusalFor(const FolderRoom& room, std::uint64_t size, const std::string& name) {
    const std::uint64_t nameLength = NameLength(LastPart(name), room.nameUnit);
    if (room.longestName && nameLength > *room.longestName) {
        const Refusal why = room.nameUnit == NameUnit::Utf16 ? Refusal::NameTooLongInCharacters : Refusal::NameTooLong;
        return JobOutcome::Refused(why, nameLength, *room.longestName);
    }
    if (room.largestFile && size > *room.largestFile) {
        return JobOutcome::Refused(Refusal::FileTooLarge, size, *room.largestFile);
    }
    if (room.processFileLimit && size > *room.processFileLimit) {
        return JobOutcome::Refused(Refusal::ProcessFileLimit, size, *room.processFileLimit);
    }
    if (room.freeBytes && size > *room.freeBytes) return JobOutcome::Refused(Refusal::NoSpace, size, *room.freeBytes);
    return std::nullopt;
}
