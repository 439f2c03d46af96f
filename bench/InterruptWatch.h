#pragma once

#include <atomic>

// Ctrl-C must leave no gigabyte, X server or window behind: SIGINT, SIGTERM
// and SIGHUP are taken by a watcher thread (so that no system or X library
// call is interrupted halfway) and only raise a flag, which every wait and
// every step of a benchmark looks at; each object then ends what it started
// on the way out. Call first in main, before any other thread exists.
void WatchInterrupts();

// Raised once a signal came.
extern std::atomic<bool> g_interrupted;
