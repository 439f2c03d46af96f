#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "cipher/JobOutcome.h"

// Whether the job may put its output under this name, decided before any
// byte is written; nullopt when it may. Not when an existing file there may
// not be written (the user protected it: JR_OUTPUT_OPEN_FAILED with the
// system's errno), nor when another user's file holds the name in a sticky
// folder such as /tmp, where only they may replace it
// (Refusal::OthersFileAtName), nor when the name is the source itself under
// another name (a link), which the output would otherwise replace (no
// errno). A symbolic link at the name is fine: the output replaces the
// link, not what it points to.
std::optional<JobOutcome> RefusalOfOutputName(const std::string& outputName, const struct stat& source);
