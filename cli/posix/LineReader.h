#pragma once

#include "cli/LineRead.h"

// Reads the first line of fd, waiting on stopFd alongside, so that a stop
// signal ends a wait for a key that is never typed. A line longer than any
// key is cut after a few KiB; it is refused as too long all the same.
LineRead ReadFirstLine(int fd, int stopFd);
