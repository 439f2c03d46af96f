#pragma once

#include "cipher/SecretText.h"

enum class LineStatus {
    Read,     // a line, possibly without a line end at the end of the input
    Ended,    // the input ended before anything was read
    Failed,   // the input could not be read
    Stopped,  // the stop descriptor became readable first
};

// The line is a key: it lives in one buffer, wiped when it ends.
struct LineRead {
    LineStatus status = LineStatus::Failed;
    SecretText text;  // without its line end ("\n" or "\r\n")
};

// Reads the first line of fd, waiting on stopFd alongside, so that a stop
// signal ends a wait for a key that is never typed. A line longer than any
// key is cut after a few KiB; it is refused as too long all the same.
LineRead ReadFirstLine(int fd, int stopFd);
