#pragma once

// What the program prints when it is started with --help, with --version, or
// with a command line it does not understand, in each interface language.
// Not part of the text table: these texts never appear in a window.

#include "lang/UiLanguage.h"

struct CommandLineText {
    const char* usage;    // one line, for standard error
    const char* help;     // several lines, for standard output
    const char* version;  // one line; "%s" stands for the version number
};

// English when no language is set (UILANG_NONE) or the value names none.
const CommandLineText& CommandLineTextFor(UiLanguage language);
