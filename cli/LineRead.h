#pragma once

#include "cipher/SecretText.h"

enum class LineStatus {
    Read,     // a line, possibly without a line end at the end of the input
    Ended,    // the input ended before anything was read
    Failed,   // the input could not be read
    Stopped,  // a stop was asked for first
};

// The line is a key: it lives in one buffer, wiped when it ends.
struct LineRead {
    LineStatus status = LineStatus::Failed;
    SecretText text;  // without its line end ("\n" or "\r\n")
};
