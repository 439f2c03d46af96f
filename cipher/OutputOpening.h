#pragma once

#include <optional>
#include <string>

#include "AtomicOutputFile.h"  // cipher/posix or cipher/windows
#include "SourceFile.h"        // cipher/posix or cipher/windows
#include "cipher/JobOutcome.h"

// Everything a job does on its source's system before the first byte: the
// source rewound, what the output's folder can take (see OutputRoom), what
// stands at the output's name, and the output's temporary file with the
// access the source allows. nullopt, with the outcome, where the job ends
// there; nothing is left on the disk then.
std::optional<AtomicOutputFile> OpenOutputFor(SourceFile& source, const std::string& outputName, JobOutcome& outcome);
