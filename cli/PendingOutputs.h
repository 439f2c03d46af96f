#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "AtomicOutputFile.h"  // cipher/posix or cipher/windows
#include "cipher/JobOutcome.h"
#include "cli/WriteOutPace.h"

// The outputs of a batch that hold every byte but have no name yet, all in
// one folder (so on one file system, and named relative to the current
// folder, which must not change while any is held). Flushing each before
// its name makes the disk commit once per file; held together, they are
// flushed at once and then named in order, and each name still holds its
// whole file after a power cut.
//
// Each output goes to the disk as soon as it is held, and the batch waits
// once the outputs not yet on the disk come to about half a second of the
// disk's work (see WriteOutPace): so a flush of a group has little left to
// do, and a stop, which drops every output without a name, waits for the
// disk no longer than that.
//
// The flush and the names are given on a thread of their own, while the
// caller goes on with the next files: whatever was held while one flush ran
// goes into the next, so that the disk commits as often as it can keep up
// with and the caller hardly ever waits for it. Where no thread can be
// started, the caller's thread flushes and names each group itself.
class PendingOutputs {
public:
    // Called for each held output, in the order they were held, once it has
    // its name or has failed or been dropped; always on the caller's thread,
    // from ReportNamed or NameAll.
    using Report = std::function<void(const std::string& path, const JobOutcome& outcome)>;

    // A stop wins over every name not yet given: those outputs are dropped
    // and reported as stopped.
    PendingOutputs(Report report, std::stop_token stop);

    // Whether an output made in this folder may join those held.
    bool Takes(const std::string& folder) const { return m_sinceAllNamed == 0 || folder == m_folder; }

    // Whether an output held since the last NameAll is to get this name in
    // the folder they share: until then the name still shows what was there
    // before, or nothing, and at any moment it may change.
    bool WillName(const std::string& name) const { return m_names.contains(name); }

    // Holds the output of the file given as path, and starts putting it on
    // the disk. Waits while as many files are held as a batch should keep
    // open at once, or as many bytes wait for the disk as a stop should
    // wait for; a stop ends the wait.
    void Hold(const std::string& path, const std::string& folder, AtomicOutputFile output, std::uint64_t size);

    // Reports the outputs named or dropped so far, without waiting.
    void ReportNamed();

    // Waits until every held output has its name or has been dropped, and
    // reports them all.
    void NameAll();

    PendingOutputs(const PendingOutputs&) = delete;
    PendingOutputs& operator=(const PendingOutputs&) = delete;
    ~PendingOutputs();  // drops what is still held: nothing is left

private:
    struct Held {
        std::string path;
        AtomicOutputFile output;
        std::uint64_t size = 0;
    };
    struct Named {
        std::string path;
        JobOutcome outcome;
    };

    bool WaitingIsFull() const;
    void NameGroups();
    void NameGroup(std::vector<Held>& group, bool gather);
    void WriteOut(std::vector<Held>& group, std::size_t from);
    void Settled(std::uint64_t bytes, bool waited);
    JobOutcome NameOne(Held& held);
    std::vector<Held> TakeWaiting();

    Report m_report;
    std::stop_token m_stop;
    std::string m_folder;
    std::size_t m_sinceAllNamed = 0;          // outputs held since NameAll last returned
    std::unordered_set<std::string> m_names;  // their final names

    // Shared with the naming thread.
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<Held> m_waiting;          // held, not yet taken for a flush
    std::uint64_t m_unwrittenBytes = 0;  // held, not yet known to be on the disk
    WriteOutPace m_pace;
    bool m_naming = false;       // a group taken for a flush has not all its names yet
    std::vector<Named> m_named;  // not yet reported
    bool m_closing = false;
    bool m_allWanted = false;  // the caller waits in NameAll

    std::thread m_namer;  // not joinable where none could be started
};
