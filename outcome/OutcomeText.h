#pragma once

#include "cipher/JobResult.h"
#include "lang/TextTable.h"

// The text slot that tells the user how one file's job ended, for the
// window's message box and the terminal program's line alike.
TextSlot OutcomeTextSlot(JobResult result, bool encrypting);
