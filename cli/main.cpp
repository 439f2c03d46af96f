// zenfil-cli: the file jobs of the window, for many files, from a terminal
// or a script.

#include <string>
#include <utility>
#include <vector>

#include "cipher/ProgramProcess.h"
#include "cli/CliLanguage.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/FileArguments.h"
#include "cli/FileBatch.h"
#include "cli/KeySource.h"
#include "cli/LineRedraw.h"
#include "cli/ProgramStart.h"
#include "cli/ShownName.h"
#include "cli/StopSignals.h"
#include "cli/TextOutput.h"
#include "lang/CauseTextTable.h"

namespace {

// The exit status is 0 when every file was done. It is 1 when any file failed, no key was had, or
// an answer could not be written. It is 2 for a command line that could not be understood.
enum ExitStatus : int {
    kAllDone = 0,
    kSomeFailed = 1,
    kUsageError = 2
};

constexpr const char* kProgramName = "zenfil-cli";

// A failed write of help or version text gives status 1, so a script sees that the text did not
// arrive.
int Answer(const std::string& text) {
    return WriteText(TextStream::Output, text) ? kAllDone : kSomeFailed;
}

// Prints the problem and its detail after the program's name, then the hint to ask for help.
int UsageFailure(const UsageError& error, const CliTexts& texts) {
    WriteLine(TextStream::Error,
              std::string(kProgramName) + ": " + WithDetail(texts.own[error.text], ShownName(error.detail)));
    WriteLine(TextStream::Error, texts.own[CLI_TRY_HELP]);
    return kUsageError;
}

// The key comes first, so a hang-up or stop while it is asked for ends the program as that signal
// would, before any file is touched.
int Run(const CliOptions& options, const CliTexts& texts, const StopSignals& stops) {
    KeyResult key = ObtainKey(options, texts, stops);
    if (key.hungUp) EndAfterHangUp();
    if (key.stopped) EndAfterStop(stops);
    if (!key.key) {
        WriteLine(TextStream::Error, key.failure);
        return kSomeFailed;
    }

    BatchSettings settings;
    settings.command = options.command;
    settings.key = std::move(*key.key);
    settings.force = options.force;
    // The progress line is redrawn on standard error, so it is shown only where that stream
    // redraws a line in place, and never when quiet.
    settings.showProgress = !options.quiet && RedrawsLineInPlace(TextStream::Error);
    settings.stop = stops.Token();
    const BatchOutcome outcome = RunBatch(NamedFiles(options.files), settings, texts);

    // A stopped batch reports how many files it never began, then ends as the stop would have, not
    // with a status of its own.
    if (outcome.stopped) {
        if (outcome.notStarted > 0) {
            WriteLine(TextStream::Error, WithDetail(texts.own[CLI_NOT_STARTED], std::to_string(outcome.notStarted)));
        }
        EndAfterStop(stops);
    }
    return outcome.failed == 0 ? kAllDone : kSomeFailed;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareProgramProcess();
    // Before any thread: every later one inherits the blocked stop signals.
    StopSignals stops;
    PrepareCliProcess();

    const std::vector<std::string> words = ProgramArguments(argc, argv);
    std::vector<const char*> args;
    // args points into words, which lives until main returns.
    for (const std::string& word : words) args.push_back(word.c_str());
    const CommandLine commandLine = ParseCommandLine(args);
    const CliOptions& options = commandLine.options;
    const CliTexts texts = CliTexts::Of(options.language.value_or(LanguageOfTheWindow()));
    // With no cause texts for the language, nothing is said at a second stop request.
    if (const CauseTextTable* causes = CauseTextsOf(texts.language)) stops.SpeakIn(*causes);

    // Help and version are answered even when the same command line also holds an error.
    if (options.help) return Answer(texts.own[CLI_HELP]);
    if (options.version) return Answer(WithDetail(texts.own[CLI_VERSION], ZENFIL_VERSION) + "\n");
    if (commandLine.error) return UsageFailure(*commandLine.error, texts);
    return Run(options, texts, stops);
}
