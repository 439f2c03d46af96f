/*
 * Runs this program again through the shell and returns the first number the child prints, or
 * nothing if any step fails.
 */
#include "bench/FreshProcess.h"

#include <cstdio>
#include <filesystem>
#include <memory>

std::optional<double> NumberFromFreshProcess(const std::string& arguments, const std::string& environment) {
    // Resolved here: inside the shell that popen starts, /proc/self is the shell.
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error) return std::nullopt;
    // The environment is prepended unquoted so that it can set variables for the child.
    const std::string command = environment + " '" + self + "' " + arguments;
    // The deleter runs pclose when child leaves scope, waiting for the child to end.
    std::unique_ptr<FILE, int (*)(FILE*)> child(::popen(command.c_str(), "r"), ::pclose);
    if (!child) return std::nullopt;
    double number = 0;
    if (std::fscanf(child.get(), "%lf", &number) != 1) return std::nullopt;
    return number;
}
