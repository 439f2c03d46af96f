#pragma once

#include "cipher/JobResult.h"
#include "lang/TextTable.h"

// The text slot that tells the user how one file's job ended: the same slot
// the window's message box shows for the outcome and direction.
TextSlot OutcomeTextSlot(JobResult result, bool encrypting);
