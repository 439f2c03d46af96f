/*
 * Turns a system error code, or what a job refused, into a sentence from the cause table, with
 * figures put in through WithDetail. CauseOfError prefers a cause the table words itself over the
 * system's own text. CauseStandsAlone tells a caller when that cause should replace the
 * surrounding sentence instead of following it.
 */
#include "outcome/OutcomeCause.h"

#include <optional>

#include "lang/CliTextTable.h"
#include "outcome/ByteFigure.h"
#include "outcome/SystemError.h"

std::string CauseOfError(int error, const CauseTextTable& texts, const char* localeCode) {
    // The system's text is fetched only when the platform maps the error to no slot of the table.
    if (const std::optional<CauseTextSlot> slot = CauseSlotOfSystemError(error)) return texts[*slot];
    return WithDetail(texts[CAUSE_SYSTEM_SAYS], SystemErrorText(error, localeCode));
}

bool CauseStandsAlone(int error) {
    return CauseSlotOfSystemError(error) == CAUSE_TOO_MANY_OPEN_FILES;
}

std::string RefusalSentence(const JobOutcome& outcome, const CauseTextTable& texts) {
    const std::string& separator = texts[CAUSE_DECIMAL_SEPARATOR];
    switch (outcome.refusal) {
    case Refusal::NoSpace:
        // Two figures, in order: what is needed, rounded up, then what is free, rounded down. The
        // gap therefore never looks smaller than it is.
        return WithDetail(
            WithDetail(texts[CAUSE_REFUSED_NO_SPACE], ByteFigure(outcome.needed, Rounding::Up, separator)),
            ByteFigure(outcome.limit, Rounding::Down, separator));
    case Refusal::FileTooLarge:
        return WithDetail(texts[CAUSE_REFUSED_FILE_TOO_LARGE], ByteFigure(outcome.limit, Rounding::Nearest, separator));
    case Refusal::NameTooLong:
        // Name limits are counts, not sizes, so they go through to_string rather than ByteFigure.
        return WithDetail(texts[CAUSE_REFUSED_NAME_TOO_LONG], std::to_string(outcome.limit));
    case Refusal::NameTooLongInCharacters:
        return WithDetail(texts[CAUSE_REFUSED_NAME_TOO_LONG_CHARACTERS], std::to_string(outcome.limit));
    case Refusal::ProcessFileLimit:
        return WithDetail(texts[CAUSE_REFUSED_PROCESS_FILE_LIMIT],
                          ByteFigure(outcome.limit, Rounding::Down, separator));
    case Refusal::WiderAccess:
        return texts[CAUSE_REFUSED_WIDER_ACCESS];
    case Refusal::OthersFileAtName:
        return texts[CAUSE_REFUSED_OTHERS_FILE];
    // None falls through to an empty string; OutcomeSentence only calls here when there is a
    // refusal.
    case Refusal::None:
        break;
    }
    return {};
}
