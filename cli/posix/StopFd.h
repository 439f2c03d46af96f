#pragma once

#include "cli/StopSignals.h"

// Readable once a stop has been requested, for waits that are not jobs (a
// key prompt); -1 when nothing watches.
int StopFdOf(const StopSignals& stops);
