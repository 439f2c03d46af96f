#include "cipher/OutputOpening.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "cipher/FolderPart.h"
#include "cipher/OutputAccessRule.h"
#include "cipher/OutputRoom.h"
#include "cipher/OutputTarget.h"

std::optional<AtomicOutputFile> OpenOutputFor(SourceFile& source, const std::string& outputName, JobOutcome& outcome) {
    // The window's and the terminal's texts for a source that cannot be
    // read already say what to do: choose a file. Not where the process ran
    // out of descriptors: another file would fail the same way, so the
    // error goes with the outcome and says what to do instead.
    if (!source.IsOpen()) {
        const bool outOfDescriptors = source.Error() == EMFILE || source.Error() == ENFILE;
        outcome = JobOutcome::Failed(source.Failure(), outOfDescriptors ? source.Error() : 0);
        return std::nullopt;
    }
    if (!source.Rewind()) {
        outcome = JobOutcome::Failed(JR_INPUT_OPEN_FAILED, source.Error());
        return std::nullopt;
    }
    const struct stat& sourceStatus = source.Status();
    const auto size = static_cast<std::uint64_t>(sourceStatus.st_size);
    if (auto refusal = RefusalFor(RoomOfFolder(FolderOf(outputName)), size, outputName)) {
        outcome = *refusal;
        return std::nullopt;
    }
    if (std::optional<JobOutcome> refused = RefusalOfOutputName(outputName, sourceStatus)) {
        outcome = std::move(*refused);
        return std::nullopt;
    }
    AtomicOutputFile::CreateFailure whyNot;
    std::optional<AtomicOutputFile> output = AtomicOutputFile::Create(
        outputName, OutputAccessFor(sourceStatus, UserUmask(), ::geteuid()), TemporaryKind::Unnamed, &whyNot);
    if (!output) {
        outcome = whyNot.accessWouldWiden ? JobOutcome::Refused(Refusal::WiderAccess)
                                          : JobOutcome::Failed(JR_OUTPUT_OPEN_FAILED, whyNot.error);
    }
    return output;
}
