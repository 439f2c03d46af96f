/*
 * Reads this process's peak resident memory from its status file, and a file job's peak from a
 * fresh child run of this program.
 */
#include "bench/PeakMemory.h"

#include <fstream>
#include <sstream>

#include "bench/FreshProcess.h"

std::optional<long> PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A starts-with test; the number follows the 6-character prefix, and its kB unit is not
        // read.
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            long kib = 0;
            if (fields >> kib) return kib;
        }
    }
    return std::nullopt;
}

std::optional<long> PeakOfJobInFreshProcess(const std::string& fileName) {
    const std::optional<double> kib = NumberFromFreshProcess("--peak-job '" + fileName + "'");
    if (!kib) return std::nullopt;
    return static_cast<long>(*kib);
}
