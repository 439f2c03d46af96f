#pragma once

#include "platform/application/ProgramArguments.h"

// Answers a command line that opens no window (help, version, misuse) on
// standard output or standard error; returns the exit status.
int AnswerWithoutWindow(ProgramRequest request);
