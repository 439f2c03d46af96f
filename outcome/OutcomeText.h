#pragma once

#include <string>

#include "cipher/JobOutcome.h"
#include "lang/TextTable.h"
#include "lang/UiLanguage.h"

// The text slot that tells the user how one file's job ended, for the
// window's message box and the terminal program's line alike.
TextSlot OutcomeTextSlot(JobResult result, bool encrypting);

// The whole message for one job, in the table's language: the slot's
// sentence, then why where the system said so (a read-only medium, no space,
// a share gone, or the system's own words), then the slot's closing promise
// that nothing was changed, or in its place a temporary file that could not
// be removed.
// What the job refused before the first byte has a sentence of its own,
// with the figures. With no language (an empty table) it is the slot's
// sentence alone.
std::string OutcomeSentence(const JobOutcome& outcome, bool encrypting, const TextTable& table, UiLanguage language);
