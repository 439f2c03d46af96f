#pragma once

#include <optional>
#include <string>

// The process's peak resident memory so far (VmHWM), in KiB.
std::optional<long> PeakResidentKiB();

// Runs this program again as "<self> --peak-job <file>" and returns the peak
// the child reports: each size measured in a fresh process, so no earlier
// allocation of the benchmark hides or inflates it.
std::optional<long> PeakOfJobInFreshProcess(const std::string& fileName);
