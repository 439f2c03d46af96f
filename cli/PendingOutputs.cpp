#include "cli/PendingOutputs.h"

#include <chrono>
#include <utility>

#include "cipher/ThreadStart.h"
namespace {

// Enough to cost the disk one commit per few dozen small files; few enough
// that a batch stays well within its open files (about twice this many:
// those waiting and those being flushed) and that a failure of the flush
// loses little work.
constexpr std::size_t kMostFiles = 64;

// A wait shorter than this found the output already on the disk: the
// call's own cost, not the disk's.
constexpr std::chrono::microseconds kNoticeableWait{500};

// How long the naming thread waits for the next output before it flushes
// those it has: far below what a user notices of a name, far above what a
// small file takes.
constexpr std::chrono::milliseconds kGatherTime{20};

}  // namespace

PendingOutputs::PendingOutputs(Report report, std::stop_token stop)
    : m_report(std::move(report)), m_stop(std::move(stop)) {
    // Where the user's process limit refuses a thread, the caller's own
    // names the outputs, without the overlap.
    TryStartThread(m_namer, [this] { NameGroups(); });
}

PendingOutputs::~PendingOutputs() {
    std::deque<Held> dropped;
    {
        const std::lock_guard lock(m_mutex);
        dropped.swap(m_waiting);
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_namer.joinable()) m_namer.join();
}

bool PendingOutputs::WaitingIsFull() const {
    return m_waiting.size() >= kMostFiles || m_unwrittenBytes >= m_pace.MostUnwritten();
}

void PendingOutputs::Hold(const std::string& path, const std::string& folder, AtomicOutputFile output,
                          std::uint64_t size) {
    if (m_sinceAllNamed++ == 0) {
        m_folder = folder;
        m_names.clear();
    }
    m_names.insert(output.FinalName());
    // A failure here is the file's, and its flush reports it. After a stop
    // the output is only dropped, and dropping it would wait for the disk.
    if (!m_stop.stop_requested()) output.StartWriteOut();
    std::unique_lock lock(m_mutex);
    m_waiting.push_back({path, std::move(output), size});
    m_unwrittenBytes += size;
    if (m_namer.joinable()) {
        m_changed.notify_all();
        m_changed.wait(lock, m_stop, [this] { return !WaitingIsFull(); });
        return;
    }
    if (!WaitingIsFull()) return;
    std::vector<Held> group = TakeWaiting();
    lock.unlock();
    NameGroup(group, false);
}

void PendingOutputs::ReportNamed() {
    std::vector<Named> named;
    {
        const std::lock_guard lock(m_mutex);
        named.swap(m_named);
    }
    for (const Named& one : named) m_report(one.path, one.outcome);
}

void PendingOutputs::NameAll() {
    std::unique_lock lock(m_mutex);
    if (m_namer.joinable()) {
        m_allWanted = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_waiting.empty() && !m_naming; });
        m_allWanted = false;
        lock.unlock();
    } else {
        std::vector<Held> group = TakeWaiting();
        lock.unlock();
        NameGroup(group, false);
    }
    ReportNamed();
    m_sinceAllNamed = 0;
    m_names.clear();
}

// Under the lock: every output held so far, for one flush.
std::vector<PendingOutputs::Held> PendingOutputs::TakeWaiting() {
    std::vector<Held> group;
    group.reserve(m_waiting.size());
    for (Held& held : m_waiting) group.push_back(std::move(held));
    m_waiting.clear();
    return group;
}

// The naming thread: while one group is flushed, the next gathers.
void PendingOutputs::NameGroups() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closing; });
        if (m_waiting.empty()) return;
        std::vector<Held> group = TakeWaiting();
        m_naming = true;
        m_changed.notify_all();  // room for more
        lock.unlock();
        NameGroup(group, true);
        group.clear();  // closed before the caller learns they are done
        lock.lock();
        m_naming = false;
        m_changed.notify_all();
    }
}

// Waits until the disk holds the group's data, then flushes it together
// and names its outputs one by one, each outcome ready for its report as
// soon as the name is given.
void PendingOutputs::NameGroup(std::vector<Held>& group, bool gather) {
    if (group.empty()) return;
    WriteOut(group, 0);
    // Outputs held while the group reached the disk join it: a flush alone
    // for each of a stream of small files would cost a commit per file.
    // Until the caller waits for the names, a short wait for the next ones
    // costs nothing and saves a commit.
    while (group.size() < kMostFiles && !m_stop.stop_requested()) {
        const std::size_t from = group.size();
        {
            std::unique_lock lock(m_mutex);
            if (gather) {
                m_changed.wait_for(lock, m_stop, kGatherTime,
                                   [this] { return !m_waiting.empty() || m_allWanted || m_closing; });
            }
            for (Held& held : TakeWaiting()) group.push_back(std::move(held));
        }
        if (group.size() == from) break;
        m_changed.notify_all();  // room for more
        WriteOut(group, from);
    }
    if (!m_stop.stop_requested()) {
        std::vector<AtomicOutputFile*> files;
        files.reserve(group.size());
        for (Held& held : group) files.push_back(&held.output);
        AtomicOutputFile::FlushTogether(files);
    }
    for (Held& held : group) {
        JobOutcome outcome = NameOne(held);
        const std::lock_guard lock(m_mutex);
        m_named.push_back({std::move(held.path), std::move(outcome)});
    }
}

// One output at a time, so that the caller may hold the next as each
// reaches the disk, and a stop is heard between any two.
void PendingOutputs::WriteOut(std::vector<Held>& group, std::size_t from) {
    for (std::size_t i = from; i < group.size(); ++i) {
        Held& held = group[i];
        if (m_stop.stop_requested()) {
            Settled(held.size, false);
            continue;
        }
        const auto before = std::chrono::steady_clock::now();
        held.output.FinishWriteOut();
        Settled(held.size, std::chrono::steady_clock::now() - before >= kNoticeableWait);
    }
}

void PendingOutputs::Settled(std::uint64_t bytes, bool waited) {
    {
        const std::lock_guard lock(m_mutex);
        m_unwrittenBytes -= bytes;
        if (!m_stop.stop_requested()) m_pace.Settled(bytes, waited);
    }
    m_changed.notify_all();
}

// Until the output has its name, a stop still wins, even one asked for
// while the flush ran.
JobOutcome PendingOutputs::NameOne(Held& held) {
    JobOutcome outcome(JR_DONE);
    if (m_stop.stop_requested()) {
        outcome = JR_STOPPED;
    } else if (!held.output.Publish()) {
        outcome = JobOutcome::Failed(JR_IO_FAILED, held.output.Error());
    }
    if (outcome != JR_DONE) outcome.leftBehind = held.output.Discard();
    return outcome;
}
