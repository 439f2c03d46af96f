#pragma once

#include <stop_token>
#include <string>

#include "cipher/JobObserver.h"
#include "cipher/JobOutcome.h"
#include "cipher/KeyedTransform.h"

// Runs the transform over the whole source into the output, once the key and
// name checks have passed. Both names may be relative to the current folder.
JobOutcome RunCipherJob(const KeyedTransform& transform, const std::string& sourceName, const std::string& outputName,
                        IJobObserver& observer, std::stop_token stop);
