#pragma once

#include <optional>
#include <string>

// The process's peak resident memory so far (VmHWM), in KiB.
std::optional<long> PeakResidentKiB();

// Runs this program again as "<self> --peak-job <file>" and returns the peak
// the child reports, so that each size is measured in a fresh process.
std::optional<long> PeakOfJobInFreshProcess(const std::string& fileName);
