/*
 * Builds the message for one finished job. It picks the table slot for the result, then either
 * replaces that sentence with a refusal or a stand-alone cause, or appends the system's cause and
 * any file left behind. The slot's closing "nothing changed" sentence is cut off first so that it
 * can stay last. The helpers trim trailing spaces and a known ending so that the sentences join
 * with exactly one space.
 */
#include "outcome/OutcomeText.h"

#include "lang/CauseTextTable.h"
#include "lang/CliTextTable.h"
#include "outcome/OutcomeCause.h"

namespace {

// The German table's open error ends in a space of its own.
void AppendSentence(std::string& text, const std::string& sentence) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // On empty text no leading space is added, so the appended sentence starts the message.
    if (!text.empty()) text += ' ';
    text += sentence;
}

std::string WithoutEnding(const std::string& text, const std::string& ending) {
    // An empty ending, or one the text lacks, leaves the text as it is.
    if (ending.empty() || !text.ends_with(ending)) return text;
    return text.substr(0, text.size() - ending.size());
}

}  // namespace

TextSlot OutcomeTextSlot(JobResult result, bool encrypting) {
    switch (result) {
    case JR_DONE:
        return encrypting ? TXT_ENCRYPTED : TXT_DECRYPTED;
    case JR_KEY_TOO_SHORT:
        return TXT_KEY_TOO_SHORT;
    case JR_NO_PREFIX:
        return TXT_NO_PREFIX;
    case JR_INPUT_OPEN_FAILED:
        return encrypting ? TXT_NOTHING_TO_ENCRYPT : TXT_NOTHING_TO_DECRYPT;
    case JR_OUTPUT_OPEN_FAILED:
        return TXT_OPEN_ERROR;
    case JR_IO_FAILED:
        return TXT_IO_FAILED;
    case JR_KEY_INVALID:
        return TXT_KEY_INVALID;
    case JR_STOPPED:
        return TXT_STOPPED;
    case JR_LINK_REFUSED:
        return TXT_LINK_REFUSED;
    }
    // Reached only for a value outside the listed results; the open error is the fallback.
    return TXT_OPEN_ERROR;
}

std::string OutcomeSentence(const JobOutcome& outcome, bool encrypting, const TextTable& table, UiLanguage language) {
    const std::string& sentence = table[OutcomeTextSlot(outcome.result, encrypting)];
    const CauseTextTable* causes = CauseTextsOf(language);
    // With a language that has no cause table, or an empty sentence, the slot's sentence is
    // returned unchanged.
    if (causes == nullptr || sentence.empty()) return sentence;
    if (outcome.refusal != Refusal::None) return RefusalSentence(outcome, *causes);
    if (CauseStandsAlone(outcome.error)) return CauseOfError(outcome.error, *causes, LocaleCodeOf(language));
    // The closing sentence sums up what happened, so it stays last: a cause
    // after it would have nothing to point back at.
    const std::string& nothingChanged = (*causes)[CAUSE_NOTHING_CHANGED];
    std::string text = WithoutEnding(sentence, nothingChanged);
    // The lengths differ only when WithoutEnding cut the ending off. For example, "Failed. Nothing
    // was changed." loses its last sentence and the flag is set, so that sentence can be added
    // back at the end.
    const bool endsWithNothingChanged = text.size() != sentence.size();
    if (outcome.error != 0) AppendSentence(text, CauseOfError(outcome.error, *causes, LocaleCodeOf(language)));
    // A temporary file left behind takes the place of the "nothing changed" sentence; the two
    // never appear together.
    if (!outcome.leftBehind.empty())
        AppendSentence(text, WithDetail((*causes)[CAUSE_LEFT_BEHIND], outcome.leftBehind));
    else if (endsWithNothingChanged)
        AppendSentence(text, nothingChanged);
    return text;
}
