#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "AtomicOutputFile.h"  // cipher/posix or cipher/windows
#include "SourceFile.h"        // cipher/posix or cipher/windows
#include "cipher/JobObserver.h"
#include "cipher/JobOutcome.h"
#include "cipher/KeyedTransform.h"

// Runs the transform over the whole source into the output, once the key and
// name checks have passed; a source that did not open gives its failure. The
// source is read from its start on, whatever its file offset. The output
// name may be relative to the current folder.
JobOutcome RunCipherJob(const KeyedTransform& transform, SourceFile& source, const std::string& outputName,
                        IJobObserver& observer, std::stop_token stop);

// A job run up to the point where its output holds every byte but is
// neither flushed nor named, so that a caller with many small files can
// flush them together (AtomicOutputFile::FlushTogether) before naming each.
struct UnflushedOutput {
    JobOutcome outcome;
    // Only with JR_DONE. Until its Publish() the output has no name, and
    // destroyed it leaves nothing.
    std::optional<AtomicOutputFile> output;
};

// RunCipherJob but for the flush and the name: those are the caller's, and
// so is the stop check between them that RunCipherJob makes.
UnflushedOutput RunCipherJobUnflushed(const KeyedTransform& transform, SourceFile& source,
                                      const std::string& outputName, IJobObserver& observer, std::stop_token stop);
