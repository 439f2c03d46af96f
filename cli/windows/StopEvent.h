#pragma once

#include <windows.h>

#include "cli/StopSignals.h"

// Set once a stop has been requested, for waits that are not jobs (a key
// prompt); null when nothing watches.
HANDLE StopEventOf(const StopSignals& stops);
