#pragma once

// The terminal program's own texts: its help, prompts and usage errors, in
// each interface language. The outcome of a file is not here; it is the
// window's text from the main tables, so both speak alike.
//
// A "{}" in a text stands for the one detail the caller fills in (an option,
// a name, a count).

#include <array>
#include <string>

#include "lang/UiLanguage.h"

enum CliTextSlot {
    CLI_HELP,              // the whole --help text
    CLI_TRY_HELP,          // after a usage error
    CLI_UNKNOWN_OPTION,    // {} the option
    CLI_MISSING_VALUE,     // {} the option that wants a value
    CLI_UNKNOWN_LANGUAGE,  // {} the value of --lang
    CLI_NO_COMMAND,
    CLI_UNKNOWN_COMMAND,  // {} the word given as command
    CLI_NO_FILES,
    CLI_KEY_PROMPT,
    CLI_KEY_PROMPT_AGAIN,
    CLI_KEYS_DIFFER,
    CLI_KEY_ATTEMPTS_USED,
    CLI_KEY_TOO_LONG,
    CLI_NO_KEY,
    CLI_KEY_FILE_UNREADABLE,  // {} the key file's name
    CLI_NO_TERMINAL,
    CLI_ENCRYPTING,               // progress label
    CLI_DECRYPTING,               // progress label
    CLI_NOT_STARTED,              // {} how many files a stop left untouched
    CLI_KEY_SEEMS_WRONG,          // {} what the file's name says it holds; the file is skipped
    CLI_KEY_SEEMS_WRONG_UNNAMED,  // the same for a name that says nothing
    CLI_KEY_FILE_NOT_YOURS,       // {} the key file's name
    CLI_KEY_FILE_OPEN_TO_OTHERS,  // {} the key file's name
    CLI_VERSION,                  // {} the version number; in the form the window's --version answers
    CLI_SLOT_COUNT
};

using CliTextTable = std::array<std::string, CLI_SLOT_COUNT>;

extern const CliTextTable g_cliTextEnglish;
extern const CliTextTable g_cliTextSlovak;
extern const CliTextTable g_cliTextGerman;

// The table of the language; English for UILANG_NONE, as the terminal
// program always speaks some language.
const CliTextTable& CliTextsOf(UiLanguage language);

// The text with its "{}" replaced by detail (the first one only).
std::string WithDetail(const std::string& text, const std::string& detail);
