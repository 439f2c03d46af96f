#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "cipher/AtomicOutputFile.h"
#include "cipher/JobOutcome.h"

// The outputs of a batch that hold every byte but have no name yet, all in
// one folder (so on one file system, and named relative to the current
// folder, which must not change while any is held). Flushing each before
// its name makes the disk commit once per file; held together, they are
// flushed at once and then named in order, and each name still holds its
// whole file after a power cut.
class PendingOutputs {
public:
    // Called for each held output, in the order they were held, once it has
    // its name or has failed or been dropped.
    using Report = std::function<void(const std::string& path, const JobOutcome& outcome)>;

    explicit PendingOutputs(Report report) : m_report(std::move(report)) {}

    // Whether an output made in this folder may join those held.
    bool Takes(const std::string& folder) const { return m_held.empty() || folder == m_folder; }

    // Holds the output of the file given as path; true once as many files
    // or bytes are held as a batch should risk waiting on.
    bool Hold(const std::string& path, const std::string& folder, AtomicOutputFile output, std::uint64_t size);

    // Flushes the held outputs together, then names them one by one. A stop
    // wins over every name not yet given: those outputs are dropped and
    // reported as stopped.
    void NameAll(const std::stop_token& stop);

    PendingOutputs(const PendingOutputs&) = delete;
    PendingOutputs& operator=(const PendingOutputs&) = delete;
    ~PendingOutputs() = default;  // drops what is still held: nothing is left

private:
    struct Held {
        std::string path;
        AtomicOutputFile output;
    };

    JobOutcome NameOne(Held& held, const std::stop_token& stop);

    Report m_report;
    std::vector<Held> m_held;
    std::string m_folder;
    std::uint64_t m_bytes = 0;
};
