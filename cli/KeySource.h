#pragma once

#include <optional>
#include <string>

#include "cipher/SecretText.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/StopSignals.h"

struct KeyResult {
    std::optional<SecretText> key;  // UTF-8, checked against the key rules
    std::string failure;            // what to tell the user when there is no key
    bool stopped = false;           // a stop signal came while waiting for it
    bool hungUp = false;            // the terminal went away while asking for it
};

// The key, from the first source that applies: the key file given, else the
// first line of standard input when that is not a terminal, else asked on
// the terminal without echo (twice when confirm, so that a mistyped key
// cannot make outputs that the remembered key does not decipher). A key
// typed on the terminal that breaks a rule or is not confirmed is asked
// again, a few times; from a file or a pipe it fails at once. A stop ends
// every wait for it.
//
// A key file that is a terminal (--key-file /dev/tty) is asked on it as
// above. Any other key file must be the user's own or the system's: on
// Linux by the rule links are judged by (BelongsToThemOrRoot), on Windows by
// its owner and access list; another user's named pipe or file may hold
// their key. A plain file must also be closed to everyone else, as other
// programs require of keys: one that others may read has leaked, one that
// others may change may hold their key. The user's own pipes (--key-file
// /dev/stdin, <(...)) are taken as they come.
KeyResult ObtainKey(const CliOptions& options, const CliTexts& texts, const StopSignals& stops);

// How many times the terminal asks before it gives up.
inline constexpr int kKeyAttempts = 3;
