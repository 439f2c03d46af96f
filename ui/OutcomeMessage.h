#pragma once

#include <string>

#include "cipher/JobOutcome.h"
#include "lang/TextTable.h"
#include "lang/UiLanguage.h"
#include "platform/core/WinTypes.h"

// What the main dialog tells the user at the end of a job: the text slot
// of its outcome, the whole text in the given language (the slot's
// sentence and why, see OutcomeSentence) and the message box's icon.
struct OutcomeMessage {
    TextSlot slot;
    std::string text;
    UINT style;
};

OutcomeMessage OutcomeMessageFor(const JobOutcome& outcome, bool encrypting, const TextTable& table = g_textCurrent,
                                 UiLanguage language = g_nLanguage);

inline constexpr const char* kMessageTitle = "Zenfil";
