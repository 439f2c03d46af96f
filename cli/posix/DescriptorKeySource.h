#pragma once

#include "cli/KeySource.h"

// ObtainKey, with the stop watched as a descriptor that becomes readable
// when a stop signal arrives.
KeyResult ObtainKey(const CliOptions& options, const CliTexts& texts, int stopFd);
