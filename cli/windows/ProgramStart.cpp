#include "cli/ProgramStart.h"

#include <windows.h>

#include "cli/windows/Utf16Text.h"
#include "cli/windows/WideCommandLine.h"

// Nothing to set up: the heap keeps freed job buffers for the next file by
// itself, and a write that fails is a failed call, never a signal.
void PrepareCliProcess() {}

// argv holds the words in the ANSI code page, which loses every name that
// it cannot spell; the command line itself is UTF-16. Split here rather
// than by the shell's library, which would load the window libraries, and
// with them a console program no longer hears that the user logs off.
std::vector<std::string> ProgramArguments(int, char**) {
    const std::vector<std::wstring> words = SplitCommandLine(::GetCommandLineW());
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < words.size(); ++i) arguments.push_back(Utf8Of(words[i]));
    return arguments;
}
