#pragma once

#include <stop_token>
#include <string>

#include "cipher/JobObserver.h"
#include "cipher/JobOutcome.h"
#include "cipher/KeyedTransform.h"
#include "cipher/SourceFile.h"

// Runs the transform over the whole source into the output, once the key and
// name checks have passed; a source that did not open gives its failure. The
// source is read from its start on, whatever its file offset. The output
// name may be relative to the current folder.
JobOutcome RunCipherJob(const KeyedTransform& transform, SourceFile& source, const std::string& outputName,
                        IJobObserver& observer, std::stop_token stop);
