#pragma once

// What the program was asked to do on its command line: start (with or
// without a file chosen), print its help or version, or refuse the line.

#include <optional>
#include <string>

enum class ProgramRequest {
    Start,    // open the window, with file chosen when one was given
    Help,     // print the help text and end
    Version,  // print the version and end
    Misuse,   // an unknown option or too many files: print the usage, end
};

struct ProgramArguments {
    ProgramRequest request = ProgramRequest::Start;
    // The file as given, byte for byte (file names need not be UTF-8).
    std::optional<std::string> file;
};

// Reads argv[1..argc-1]; argv[0] is the program. "--" ends the options, so
// a file whose name starts with "-" can still be given.
ProgramArguments ParseProgramArguments(int argc, const char* const* argv);
