/*
 * On POSIX, the files named are the words, unchanged.
 */
#include "cli/FileArguments.h"

std::vector<std::string> NamedFiles(const std::vector<std::string>& words) {
    return words;
}
