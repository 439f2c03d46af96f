/*
 * Reads the command line from the system in UTF-16 and sorts it into one request: help, version,
 * misuse or a file to open. The argc and argv passed in are ignored.
 */
#include "platform/application/ProgramArguments.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <vector>

#include "platform/win32/Win32Layer.h"

namespace {

// The command line as the system holds it, in UTF-16: argv would have lost
// every character outside the ANSI code page.
std::vector<std::string> SystemArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) return arguments;
    // Index 0 is the program itself, so it is skipped.
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(words[i]));
    ::LocalFree(words);
    return arguments;
}

}  // namespace

ProgramArguments ParseProgramArguments(int, const char* const*) {
    ProgramArguments result;
    bool asksHelp = false;
    bool asksVersion = false;
    bool optionsEnded = false;
    std::vector<std::string> files;
    for (const std::string& word : SystemArguments()) {
        // Words after --, empty words, a lone - and anything not starting with - are all taken as
        // file names.
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-") {
            files.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "-h" || word == "--help") {
            asksHelp = true;
        } else if (word == "-v" || word == "--version") {
            asksVersion = true;
        } else {
            // An unknown option ends the parsing at once with Misuse.
            result.request = ProgramRequest::Misuse;
            return result;
        }
    }
    // More than one file, both help and version, or either of them alongside a file counts as
    // misuse. For example, -h a.txt gives Misuse, while a.txt alone sets the file.
    if (files.size() > 1 || (asksHelp && asksVersion) || ((asksHelp || asksVersion) && !files.empty())) {
        result.request = ProgramRequest::Misuse;
    } else if (asksHelp) {
        result.request = ProgramRequest::Help;
    } else if (asksVersion) {
        result.request = ProgramRequest::Version;
    } else if (!files.empty()) {
        result.file = files.front();
    }
    return result;
}
