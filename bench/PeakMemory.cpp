#include "bench/PeakMemory.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

std::optional<long> PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            long kib = 0;
            if (fields >> kib) return kib;
        }
    }
    return std::nullopt;
}

std::optional<long> PeakOfJobInFreshProcess(const std::string& fileName) {
    // Resolved here: inside the shell that popen starts, /proc/self is the shell.
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error) return std::nullopt;
    const std::string command = "'" + self + "' --peak-job '" + fileName + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> child(::popen(command.c_str(), "r"), ::pclose);
    if (!child) return std::nullopt;
    long kib = 0;
    if (std::fscanf(child.get(), "%ld", &kib) != 1) return std::nullopt;
    return kib;
}
