#include "outcome/OutcomeCause.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "lang/CliTextTable.h"
#include "outcome/ByteFigure.h"

namespace {

// A medium pulled out, a share whose server stopped or whose network went.
bool MediumGone(int error) {
    switch (error) {
    case EIO:
    case ENOTCONN:
    case ENODEV:
    case ENXIO:
    case ESTALE:
    case EHOSTDOWN:
    case ECONNRESET:
        return true;
    default:
        return false;
    }
}

std::optional<CauseTextSlot> CauseSlotOf(int error) {
    if (MediumGone(error)) return CAUSE_MEDIUM_GONE;
    switch (error) {
    case EROFS:
        return CAUSE_READ_ONLY;
    case EACCES:
    case EPERM:
        return CAUSE_NO_RIGHT;
    case ENOSPC:
    case EDQUOT:
        return CAUSE_NO_SPACE;
    case ENAMETOOLONG:
        return CAUSE_NAME_TOO_LONG;
    case EFBIG:
        return CAUSE_FILE_TOO_BIG;
    case EMFILE:
    case ENFILE:
        return CAUSE_TOO_MANY_OPEN_FILES;
    default:
        return std::nullopt;
    }
}

}  // namespace

bool CauseStandsAlone(int error) {
    return error == EMFILE || error == ENFILE;
}

std::string CauseOfError(int error, const CauseTextTable& texts) {
    if (const std::optional<CauseTextSlot> slot = CauseSlotOf(error)) return texts[*slot];
    return WithDetail(texts[CAUSE_SYSTEM_SAYS], std::strerror(error));
}

std::string RefusalSentence(const JobOutcome& outcome, const CauseTextTable& texts) {
    const std::string& separator = texts[CAUSE_DECIMAL_SEPARATOR];
    switch (outcome.refusal) {
    case Refusal::NoSpace:
        return WithDetail(
            WithDetail(texts[CAUSE_REFUSED_NO_SPACE], ByteFigure(outcome.needed, Rounding::Up, separator)),
            ByteFigure(outcome.limit, Rounding::Down, separator));
    case Refusal::FileTooLarge:
        return WithDetail(texts[CAUSE_REFUSED_FILE_TOO_LARGE], ByteFigure(outcome.limit, Rounding::Nearest, separator));
    case Refusal::NameTooLong:
        return WithDetail(texts[CAUSE_REFUSED_NAME_TOO_LONG], std::to_string(outcome.limit));
    case Refusal::NameTooLongInCharacters:
        return WithDetail(texts[CAUSE_REFUSED_NAME_TOO_LONG_CHARACTERS], std::to_string(outcome.limit));
    case Refusal::ProcessFileLimit:
        return WithDetail(texts[CAUSE_REFUSED_PROCESS_FILE_LIMIT],
                          ByteFigure(outcome.limit, Rounding::Down, separator));
    case Refusal::WiderAccess:
        return texts[CAUSE_REFUSED_WIDER_ACCESS];
    case Refusal::None:
        break;
    }
    return {};
}
