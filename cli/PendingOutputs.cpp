#include "cli/PendingOutputs.h"

#include <utility>

namespace {

// Enough to cost the disk one commit per few dozen small files; few enough
// that a batch stays well within its open files and that a stop or a
// failure of the flush loses little work.
constexpr std::size_t kMostFiles = 64;
constexpr std::uint64_t kMostBytes = std::uint64_t{64} << 20;

}  // namespace

bool PendingOutputs::Hold(const std::string& path, const std::string& folder, AtomicOutputFile output,
                          std::uint64_t size) {
    if (m_held.empty()) m_folder = folder;
    m_held.push_back({path, std::move(output)});
    m_bytes += size;
    return m_held.size() >= kMostFiles || m_bytes >= kMostBytes;
}

void PendingOutputs::NameAll(const std::stop_token& stop) {
    if (!stop.stop_requested()) {
        std::vector<AtomicOutputFile*> files;
        files.reserve(m_held.size());
        for (Held& held : m_held) files.push_back(&held.output);
        AtomicOutputFile::FlushTogether(files);
    }
    // Each name is reported as soon as it is given, before the next is tried.
    for (Held& held : m_held) m_report(held.path, NameOne(held, stop));
    m_held.clear();
    m_bytes = 0;
}

// Until the output has its name, a stop still wins, even one asked for
// while the flush ran.
JobOutcome PendingOutputs::NameOne(Held& held, const std::stop_token& stop) {
    JobOutcome outcome(JR_DONE);
    if (stop.stop_requested()) {
        outcome = JR_STOPPED;
    } else if (!held.output.Publish()) {
        outcome = JobOutcome::Failed(JR_IO_FAILED, held.output.Error());
    }
    if (outcome != JR_DONE) outcome.leftBehind = held.output.Discard();
    return outcome;
}
