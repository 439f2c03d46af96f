#pragma once

#include <optional>
#include <string>

#include "cli/CliTexts.h"
#include "cli/CommandLine.h"

struct KeyResult {
    std::optional<std::string> key;  // UTF-8, checked against the key rules
    std::string failure;             // what to tell the user when there is no key
    bool stopped = false;            // a stop signal came while waiting for it
};

// The key, from the first source that applies: the key file given, else the
// first line of standard input when that is not a terminal, else asked on
// the terminal without echo (twice when confirm, so that a mistyped key
// cannot make outputs that the remembered key does not decipher). A key
// typed on the terminal that breaks a rule or is not confirmed is asked
// again, a few times; from a file or a pipe it fails at once. stopFd becomes
// readable when a stop signal arrives.
KeyResult ObtainKey(const CliOptions& options, const CliTexts& texts, int stopFd);

// How many times the terminal asks before it gives up.
inline constexpr int kKeyAttempts = 3;
