/*
 * Opens a job's output only after each check on its source and destination has passed. The source
 * must be open and rewound, the output folder must have room for the source's opened size, and the
 * output name must be replaceable. The temporary is then created with access taken from the
 * source's own handle. Each refusal fills in outcome and returns nullopt, so the caller gets an
 * output file or a reason, never both.
 */
#include "cipher/OutputOpening.h"

#include <utility>

#include "cipher/FolderPart.h"
#include "cipher/OutputRoom.h"
#include "cipher/windows/OutputSecurity.h"
#include "cipher/windows/WideText.h"

namespace {

// A volume serial plus a file index names one file whatever path reached it; if either query
// fails, the two count as different.
bool IsSameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    if (!::GetFileInformationByHandle(a, &first) || !::GetFileInformationByHandle(b, &second)) return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

// What stands at the output's name may be replaced, unless it is a folder,
// a file the user made read-only, or the source itself under another name
// (a hard link), which the output would otherwise take away. 0 where it may.
DWORD WhyNotReplace(const std::string& outputName, const SourceFile& source) {
    const std::wstring name = FullWidePath(outputName);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    // A name whose attributes cannot be read is not refused here; Create meets whatever stands
    // there.
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ERROR_DIRECTORY;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return ERROR_ACCESS_DENIED;
    // Zero access and full sharing let this open succeed even while others hold the file, since it
    // only compares identity.
    const WinHandle existing(::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // If the existing file cannot be opened, it is not refused.
    if (existing.IsOpen() && IsSameFile(existing.Get(), source.Handle())) return ERROR_ACCESS_DENIED;
    return 0;
}

}  // namespace

std::optional<AtomicOutputFile> OpenOutputFor(SourceFile& source, const std::string& outputName, JobOutcome& outcome) {
    if (!source.IsOpen()) {
        outcome = JobOutcome::Failed(source.Failure(), source.Error());
        return std::nullopt;
    }
    // Reads restart at offset 0, and a failed seek ends the job before any output exists.
    if (!source.Rewind()) {
        outcome = JobOutcome::Failed(JR_INPUT_OPEN_FAILED, source.Error());
        return std::nullopt;
    }
    if (auto refusal = RefusalFor(RoomOfFolder(FolderOf(outputName)), source.OpenedSize(), outputName)) {
        outcome = *refusal;
        return std::nullopt;
    }
    if (const DWORD why = WhyNotReplace(outputName, source); why != 0) {
        outcome = JobOutcome::Failed(JR_OUTPUT_OPEN_FAILED, static_cast<int>(why));
        return std::nullopt;
    }
    int error = 0;
    // The output's access list comes from the source's open handle, not its name.
    std::optional<AtomicOutputFile> output =
        AtomicOutputFile::Create(outputName, OutputSecurity::Of(source.Handle()), error);
    if (!output) outcome = JobOutcome::Failed(JR_OUTPUT_OPEN_FAILED, error);
    return output;
}
