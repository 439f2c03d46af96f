#include "cipher/OutputRoom.h"

#include "cipher/FolderPart.h"

namespace {

std::uint64_t LastPartLength(const std::string& name) {
    return NamePartOf(name).size();
}

}  // namespace

std::optional<JobOutcome> RefusalFor(const FolderRoom& room, std::uint64_t size, const std::string& name) {
    const std::uint64_t nameLength = LastPartLength(name);
    if (room.longestName && nameLength > *room.longestName) {
        return JobOutcome::Refused(Refusal::NameTooLong, nameLength, *room.longestName);
    }
    if (room.largestFile && size > *room.largestFile) {
        return JobOutcome::Refused(Refusal::FileTooLarge, size, *room.largestFile);
    }
    if (room.freeBytes && size > *room.freeBytes) return JobOutcome::Refused(Refusal::NoSpace, size, *room.freeBytes);
    return std::nullopt;
}
