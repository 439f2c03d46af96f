/*
 * Maps POSIX errno values to the cause table's slots and gives strerror's text for any other
 * value. The locale code is not used on this side.
 */
#include "outcome/SystemError.h"

#include <cerrno>
#include <cstring>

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

}  // namespace

std::optional<CauseTextSlot> CauseSlotOfSystemError(int error) {
    // The medium-gone codes are checked first, so EIO reads as a pulled-out medium.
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

// strerror answers in the process's own locale, whatever localeCode asks for.
std::string SystemErrorText(int error, const char*) {
    return std::strerror(error);
}
