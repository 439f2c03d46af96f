#include "ui/OutcomeMessage.h"

#include "outcome/OutcomeText.h"
#include "platform/controls/VisibleText.h"

namespace {

// Success speaks plainly; an outcome the user can mend warns (a folder
// without the room, a temporary file to delete by hand among them); a stop
// the user asked for, and an output that cannot be made, inform.
UINT StyleFor(const JobOutcome& outcome) {
    if (outcome.refusal != Refusal::None || !outcome.leftBehind.empty()) return MB_ICONWARNING;
    switch (outcome.result) {
    case JR_DONE:
        return MB_OK;
    case JR_OUTPUT_OPEN_FAILED:
    case JR_STOPPED:
        return MB_ICONINFORMATION;
    case JR_KEY_TOO_SHORT:
    case JR_NO_PREFIX:
    case JR_INPUT_OPEN_FAILED:
    case JR_IO_FAILED:
    case JR_KEY_INVALID:
    case JR_LINK_REFUSED:
        return MB_ICONWARNING;
    }
    return MB_ICONWARNING;
}

}  // namespace

OutcomeMessage OutcomeMessageFor(const JobOutcome& outcome, bool encrypting, const TextTable& table,
                                 UiLanguage language) {
    // The temporary's name is the one word from outside in the sentence.
    JobOutcome shown = outcome;
    shown.leftBehind = VisibleInMessage(outcome.leftBehind);
    return {OutcomeTextSlot(outcome.result, encrypting), OutcomeSentence(shown, encrypting, table, language),
            StyleFor(outcome)};
}
