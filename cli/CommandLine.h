#pragma once

// What the user asked of zenfil-cli on its command line. The key is never
// among the arguments: other users can read a process's arguments.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lang/CliTextTable.h"
#include "lang/UiLanguage.h"

enum class CliCommand {
    None,
    Encrypt,
    Decrypt
};

struct CliOptions {
    CliCommand command = CliCommand::None;
    std::vector<std::string> files;
    std::optional<std::string> keyFile;
    std::optional<UiLanguage> language;  // --lang, else the stored setting
    bool quiet = false;
    bool force = false;  // decipher even where the key seems to be wrong
    bool help = false;
    bool version = false;
};

struct UsageError {
    CliTextSlot text;
    std::string detail;
};

struct CommandLine {
    CliOptions options;
    std::optional<UsageError> error;  // the first fault found
};

// args excludes the program's own name. Options may stand anywhere before
// "--"; the first other word is the command, the rest are files. --help and
// --version are honoured whatever else is wrong, so that a user who asks for
// help gets it.
CommandLine ParseCommandLine(std::span<const char* const> args);

// "sk", "en" or "de".
std::optional<UiLanguage> LanguageOfOption(const std::string& value);
