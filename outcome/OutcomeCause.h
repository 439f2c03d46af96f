#pragma once

#include <string>

#include "cipher/JobOutcome.h"
#include "lang/CauseTextTable.h"

// Why a call failed, in the table's language: the causes people meet on
// sticks and shares in words of their own, any other the system's text, in
// the language of localeCode ("sk", "en", "de") where the system has it.
std::string CauseOfError(int error, const CauseTextTable& texts, const char* localeCode = "en");

// Whether the cause of this error says all there is to say, and the main
// table's sentence would mislead: too many files open is no reason to
// choose another file.
bool CauseStandsAlone(int error);

// The sentence for what the job refused before the first byte, with its
// figures.
std::string RefusalSentence(const JobOutcome& outcome, const CauseTextTable& texts);
