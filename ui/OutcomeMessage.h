#pragma once

#include "cipher/JobResult.h"
#include "lang/TextTable.h"
#include "platform/core/WinTypes.h"

// What the main dialog tells the user at the end of a job: the text slot of
// the current language and the message box's icon.
struct OutcomeMessage {
    TextSlot slot;
    UINT style;
};

OutcomeMessage OutcomeMessageFor(JobResult result, bool encrypting);

inline constexpr const char* kMessageTitle = "Zenfil";
