#pragma once

#include <cstdint>
#include <string>

#include "cipher/JobResult.h"

// What the job found, before the first byte, that the output's folder
// cannot take. Each comes with JR_OUTPUT_OPEN_FAILED and nothing written.
enum class Refusal {
    None,
    NoSpace,                  // needed: the source's size; limit: the bytes free there
    FileTooLarge,             // needed: the source's size; limit: the largest file there
    NameTooLong,              // needed: the output name's bytes; limit: the longest name there
    NameTooLongInCharacters,  // the same where names count UTF-16 units (FAT, exFAT, NTFS)
    ProcessFileLimit,         // needed: the source's size; limit: the process's file size limit
    WiderAccess,              // the file system would let more people at the output than at its source
    OthersFileAtName,         // another user's file holds the output's name in a folder that keeps it theirs (sticky)
};

// How one file job ended and, where the system said more, why. It converts
// to and from its JobResult, so that code that needs only the result reads
// as it always did.
struct JobOutcome {
    JobOutcome(JobResult jobResult = JR_DONE) : result(jobResult) {}
    operator JobResult() const { return result; }

    static JobOutcome Failed(JobResult jobResult, int systemError) {
        JobOutcome outcome(jobResult);
        outcome.error = systemError;
        return outcome;
    }

    static JobOutcome Refused(Refusal why, std::uint64_t neededAmount = 0, std::uint64_t limitThere = 0) {
        JobOutcome outcome(JR_OUTPUT_OPEN_FAILED);
        outcome.refusal = why;
        outcome.needed = neededAmount;
        outcome.limit = limitThere;
        return outcome;
    }

    JobResult result;
    int error = 0;  // errno of the call that failed; 0 where none said why
    Refusal refusal = Refusal::None;
    std::uint64_t needed = 0;
    std::uint64_t limit = 0;
    // A temporary file the job could not remove (the medium went away), by
    // its full name; empty when nothing was left behind.
    std::string leftBehind;
};
