#pragma once

// Why a job failed, in each interface language: the causes the system
// names, what the job refuses before the first byte, and a temporary file
// left behind. These follow the main table's sentence for the outcome.
//
// A "{}" in a text stands for a detail the caller fills in, in order.

#include <array>
#include <string>

#include "lang/UiLanguage.h"

enum CauseTextSlot {
    CAUSE_READ_ONLY,    // EROFS
    CAUSE_NO_RIGHT,     // EACCES, EPERM
    CAUSE_NO_SPACE,     // ENOSPC, EDQUOT
    CAUSE_MEDIUM_GONE,  // the medium or share went away
    CAUSE_NAME_TOO_LONG,
    CAUSE_FILE_TOO_BIG,
    CAUSE_SYSTEM_SAYS,             // {} the system's own text for any other error
    CAUSE_REFUSED_NO_SPACE,        // {} the bytes needed, {} the bytes free
    CAUSE_REFUSED_FILE_TOO_LARGE,  // {} the largest file the file system holds
    CAUSE_REFUSED_NAME_TOO_LONG,   // {} the most bytes a name may have there
    CAUSE_REFUSED_WIDER_ACCESS,
    CAUSE_REFUSED_OTHERS_FILE,  // another user's file at the output's name, in a folder that keeps it theirs
    CAUSE_LEFT_BEHIND,          // {} the temporary file's name
    CAUSE_NOTHING_CHANGED,      // how the main table's failures end; a temporary left behind replaces it
    CAUSE_DECIMAL_SEPARATOR,
    CAUSE_IN_USE,                            // another program holds the file open (Windows' sharing)
    CAUSE_TOO_MANY_OPEN_FILES,               // EMFILE, ENFILE: stands instead of the main table's sentence
    CAUSE_REFUSED_NAME_TOO_LONG_CHARACTERS,  // {} the most characters (UTF-16 units) a name may have there
    CAUSE_REFUSED_PROCESS_FILE_LIMIT,        // {} the process's file size limit
    CAUSE_FILE_SYSTEM_HOLDS_THE_PROGRAM,     // at a second stop signal, while the kernel holds a thread
    CAUSE_MAY_STAY,                          // {} a hidden temporary file that may be left there
    CAUSE_SLOT_COUNT
};

using CauseTextTable = std::array<std::string, CAUSE_SLOT_COUNT>;

extern const CauseTextTable g_causeTextEnglish;
extern const CauseTextTable g_causeTextSlovak;
extern const CauseTextTable g_causeTextGerman;

// nullptr for UILANG_NONE, whose outcomes have no text to follow.
const CauseTextTable* CauseTextsOf(UiLanguage language);

// How the language writes the decimal point of a figure; a point for
// UILANG_NONE.
const std::string& DecimalSeparatorOf(UiLanguage language);
