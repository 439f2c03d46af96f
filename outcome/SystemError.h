#pragma once

#include <optional>
#include <string>

#include "lang/CauseTextTable.h"

// What a failed call's error code means, per system: an errno on Linux
// (outcome/posix), a Win32 error code on Windows (outcome/windows).

// The cause people meet (a full disk, a stick pulled out), where the error
// is one; nullopt for any other.
std::optional<CauseTextSlot> CauseSlotOfSystemError(int error);

// The system's own words for the error, in the language of localeCode
// ("sk", "en", "de") where the system has them, else in its own.
std::string SystemErrorText(int error, const char* localeCode);
