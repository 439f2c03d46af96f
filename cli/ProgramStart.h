#pragma once

#include <string>
#include <vector>

// What zenfil-cli sets up for its own process, each system its own way,
// once the stops are watched and before any job runs.
void PrepareCliProcess();

// The words of the command line after the program's name, as UTF-8: argv
// as given on POSIX systems; on Windows the console's UTF-16 command line,
// split as its C runtime splits it, for a name in any script.
std::vector<std::string> ProgramArguments(int argc, char** argv);
