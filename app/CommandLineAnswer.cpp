/*
 * Prints the help, version or usage text in the language the setting remembers and returns the
 * exit status: 0 for help and version on standard output, 2 with usage on standard error
 * otherwise.
 */
#include "app/CommandLineAnswer.h"

#include <cstdio>

#include "lang/CommandLineText.h"
#include "settings/RememberedLanguage.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitMisuse = 2;  // what command-line tools return for a wrong call

}  // namespace

int AnswerWithoutWindow(ProgramRequest request) {
    const CommandLineText& text = CommandLineTextFor(RememberedLanguage());
    switch (request) {
    case ProgramRequest::Help:
        std::fputs(text.help, stdout);
        return kExitOk;
    case ProgramRequest::Version:
        std::printf(text.version, ZENFIL_VERSION);
        return kExitOk;
    case ProgramRequest::Misuse:
    // Start is answered as misuse as well, so a caller must route Start elsewhere before calling.
    case ProgramRequest::Start:
        break;
    }
    std::fputs(text.usage, stderr);
    return kExitMisuse;
}
