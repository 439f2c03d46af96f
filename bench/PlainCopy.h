#pragma once

#include <string>

// What "dd bs=1M" does: 1 MiB reads and writes in one thread, nothing else.
// The yardstick the file job's speed is measured against.
bool PlainCopy(const std::string& from, const std::string& to);
