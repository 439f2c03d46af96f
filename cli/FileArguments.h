#pragma once

#include <string>
#include <vector>

// The files that the file words of the command line name. A POSIX shell has
// expanded wildcards already, so there they are the words themselves. The
// Windows console passes them as typed, so there the program expands '*'
// and '?' in a word's last part, as Windows' own tools do, each word's
// matches sorted as a folder lists them; a word that matches nothing stays
// as typed, so that its job reports it missing.
std::vector<std::string> NamedFiles(const std::vector<std::string>& words);
