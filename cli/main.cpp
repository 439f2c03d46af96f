// zenfil-cli: the file jobs of the window, for many files, from a terminal
// or a script.

#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "cipher/ProgramProcess.h"
#include "cli/CliLanguage.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/FileBatch.h"
#include "cli/KeySource.h"
#include "cli/ShownName.h"
#include "cli/StopSignals.h"
#include "cli/TextOutput.h"
#include "lang/CauseTextTable.h"

namespace {

enum ExitStatus : int {
    kAllDone = 0,
    kSomeFailed = 1,
    kUsageError = 2
};

constexpr const char* kProgramName = "zenfil-cli";

int Answer(const std::string& text) {
    return WriteText(STDOUT_FILENO, text) ? kAllDone : kSomeFailed;
}

int UsageFailure(const UsageError& error, const CliTexts& texts) {
    WriteLine(STDERR_FILENO,
              std::string(kProgramName) + ": " + WithDetail(texts.own[error.text], ShownName(error.detail)));
    WriteLine(STDERR_FILENO, texts.own[CLI_TRY_HELP]);
    return kUsageError;
}

// Each file's job allocates its block buffers afresh and frees them at its
// end. Returned to the system, they come back as new pages that fault in
// one by one on the next file, which costs a batch of small files several
// times its copying; kept in the heap, the next file reuses pages already
// mapped. The heap then stays at one job's peak, a few MiB.
void KeepFreedBuffersForTheNextFile() {
    constexpr int kLargerThanAnyJobBuffer = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargerThanAnyJobBuffer);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargerThanAnyJobBuffer);
}

// The stop has been cleaned up after: now the program ends as the signal
// would have ended it, so that a shell stops a loop that runs it.
[[noreturn]] void EndByStopSignal(const StopSignals& stops) {
    EndBySignal(stops.Signal());
}

int Run(const CliOptions& options, const CliTexts& texts, const StopSignals& stops) {
    KeyResult key = ObtainKey(options, texts, stops.StopFd());
    if (key.hungUp) EndBySignal(SIGHUP);
    if (key.stopped) EndByStopSignal(stops);
    if (!key.key) {
        WriteLine(STDERR_FILENO, key.failure);
        return kSomeFailed;
    }

    BatchSettings settings;
    settings.command = options.command;
    settings.key = std::move(*key.key);
    settings.force = options.force;
    settings.showProgress = !options.quiet && ::isatty(STDERR_FILENO);
    settings.stop = stops.Token();
    const BatchOutcome outcome = RunBatch(options.files, settings, texts);

    if (outcome.stopped) {
        if (outcome.notStarted > 0) {
            WriteLine(STDERR_FILENO, WithDetail(texts.own[CLI_NOT_STARTED], std::to_string(outcome.notStarted)));
        }
        EndByStopSignal(stops);
    }
    return outcome.failed == 0 ? kAllDone : kSomeFailed;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareProgramProcess();
    // Before any thread: every later one inherits the blocked stop signals.
    StopSignals stops;
    // A file size limit or a reader gone from a pipe must be a failed write
    // that the job reports, not a signal that ends the program mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    KeepFreedBuffersForTheNextFile();

    const std::vector<const char*> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine commandLine = ParseCommandLine(args);
    const CliOptions& options = commandLine.options;
    const CliTexts texts = CliTexts::Of(options.language.value_or(LanguageOfTheWindow()));
    if (const CauseTextTable* causes = CauseTextsOf(texts.language)) stops.SpeakIn(*causes);

    if (options.help) return Answer(texts.own[CLI_HELP]);
    if (options.version) return Answer(std::string(kProgramName) + " " ZENFIL_VERSION "\n");
    if (commandLine.error) return UsageFailure(*commandLine.error, texts);
    return Run(options, texts, stops);
}
