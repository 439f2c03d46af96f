#pragma once

#include <optional>
#include <string>

// Runs this program again as "<environment> <self> <arguments>" and reads
// the one number the child prints: each measurement in a fresh process, so
// that nothing of an earlier one (memory, a transform path chosen once per
// process) hides or inflates it. Arguments are quoted by the caller.
std::optional<double> NumberFromFreshProcess(const std::string& arguments, const std::string& environment = "");
