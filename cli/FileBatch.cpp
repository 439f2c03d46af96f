#include "cli/FileBatch.h"

#include <optional>
#include <utility>

#include "SourceFile.h"  // cipher/posix or cipher/windows
#include "cipher/FileJob.h"
#include "cli/FolderWalk.h"
#include "cli/PendingOutputs.h"
#include "cli/ProgressBar.h"
#include "cli/ShownName.h"
#include "cli/TextOutput.h"
#include "keycheck/KeyCheck.h"
#include "keycheck/KindDescription.h"
#include "lang/CauseTextTable.h"
#include "outcome/OutcomeText.h"

namespace {

bool Encrypting(const BatchSettings& settings) {
    return settings.command == CliCommand::Encrypt;
}

// A folder that cannot be entered means the source cannot be opened; the
// job's own order still puts the name check first.
JobResult FolderFailure(const BatchSettings& settings, const std::string& name) {
    if (!Encrypting(settings) && !name.starts_with(EncryptPrefix)) return JR_NO_PREFIX;
    return JR_INPUT_OPEN_FAILED;
}

// What became of one file: the job's outcome, or skipped before it began.
// A job that succeeded leaves its output complete but without a name yet.
struct FileOutcome {
    explicit FileOutcome(JobOutcome jobResult, std::optional<std::string> skippedKind = std::nullopt)
        : result(std::move(jobResult)), skippedAs(std::move(skippedKind)) {}

    JobOutcome result;
    std::optional<std::string> skippedAs;  // the kind the name promised
    std::optional<AtomicOutputFile> unnamed;
    std::uint64_t size = 0;
};

std::optional<std::string> KeySeemsWrong(const SourceFile& source, const std::string& name,
                                         const BatchSettings& settings) {
    if (Encrypting(settings) || settings.force) return std::nullopt;
    KeyCheckResult check = CheckKeyOnFile(settings.key.Text(), source, name);
    if (check.verdict != KeyVerdict::LooksWrong) return std::nullopt;
    return std::move(check.expectedType);
}

FileOutcome RunOne(const std::string& path, const PathParts& parts, const BatchSettings& settings,
                   const CliTexts& texts, FolderWalk& walk) {
    if (!walk.Enter(path, parts.folder)) return FileOutcome(FolderFailure(settings, parts.name));
    // One open serves the check and the job, as in the window.
    SourceFile source = SourceFile::Open(parts.name, settings.stop);
    if (std::optional<std::string> expected = KeySeemsWrong(source, parts.name, settings))
        return FileOutcome(JR_DONE, expected);

    const std::string& label = texts.own[Encrypting(settings) ? CLI_ENCRYPTING : CLI_DECRYPTING];
    const std::uint64_t size = source.IsOpen() ? source.OpenedSize() : 0;
    ProgressBar bar(settings.showProgress, label, ShownName(path), size, DecimalSeparatorOf(texts.language));
    UnflushedOutput job = Encrypting(settings)
                              ? RunEncryptJobUnflushed(settings.key.Text(), source, parts.name, bar, settings.stop)
                              : RunDecryptJobUnflushed(settings.key.Text(), source, parts.name, bar, settings.stop);
    bar.Clear();
    FileOutcome file(std::move(job.outcome));
    if (job.output) file.unnamed.emplace(std::move(*job.output));
    file.size = size;
    return file;
}

std::string LineOf(const FileOutcome& outcome, const BatchSettings& settings, const CliTexts& texts) {
    if (outcome.skippedAs) {
        // The name said nothing: the check says no more than that.
        if (outcome.skippedAs->empty()) return texts.own[CLI_KEY_SEEMS_WRONG_UNNAMED];
        return WithDetail(texts.own[CLI_KEY_SEEMS_WRONG], ShownName(KindPhrase(*outcome.skippedAs, texts.language)));
    }
    // A temporary left behind is named after the file, so it is shown as the file is.
    JobOutcome shown = outcome.result;
    if (!shown.leftBehind.empty()) shown.leftBehind = ShownName(shown.leftBehind);
    return OutcomeSentence(shown, Encrypting(settings), texts.outcomes, texts.language);
}

}  // namespace

BatchOutcome RunBatch(const std::vector<std::string>& files, const BatchSettings& settings, const CliTexts& texts) {
    BatchOutcome outcome;
    const auto report = [&](const std::string& path, const FileOutcome& file) {
        WriteLine(TextStream::Error, ShownName(path) + ": " + LineOf(file, settings, texts));
        if (file.result != JR_DONE || file.skippedAs) ++outcome.failed;
        if (file.result == JR_STOPPED) outcome.stopped = true;
    };
    FolderWalk walk;
    PendingOutputs pending([&](const std::string& path, const JobOutcome& named) { report(path, FileOutcome(named)); },
                           settings.stop);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (settings.stop.stop_requested()) {
            pending.NameAll();
            outcome.stopped = true;
            outcome.notStarted = files.size() - i;
            break;
        }
        const PathParts parts = SplitPath(files[i]);
        // A source that is also the output of an earlier file (an older
        // koD_a.txt given after a.txt) is read as it would be after that
        // file alone: with its new content, never while its name changes.
        if (!pending.Takes(parts.folder) || pending.WillName(parts.name)) pending.NameAll();
        FileOutcome file = RunOne(files[i], parts, settings, texts, walk);
        if (file.unnamed) {
            pending.Hold(files[i], parts.folder, std::move(*file.unnamed), file.size);
            pending.ReportNamed();
            continue;
        }
        // The lines keep the order of the files.
        pending.NameAll();
        report(files[i], file);
    }
    pending.NameAll();
    return outcome;
}
