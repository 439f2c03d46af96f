/*
 * Turns each command-line word into file names by expanding its wildcards in UTF-16, returning
 * them as UTF-8 in the order found.
 */
#include "cli/FileArguments.h"

#include "cli/windows/Utf16Text.h"
#include "cli/windows/Wildcards.h"

std::vector<std::string> NamedFiles(const std::vector<std::string>& words) {
    std::vector<std::string> files;
    for (const std::string& word : words) {
        for (const std::wstring& name : ExpandWildcards(WideOf(word))) files.push_back(Utf8Of(name));
    }
    return files;
}
