#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

#include "cipher/SecretText.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"

struct BatchSettings {
    CliCommand command = CliCommand::Encrypt;
    SecretText key;             // the typed text, UTF-8
    bool showProgress = false;  // a bar on standard error
    bool force = false;         // decipher even where the key seems to be wrong
    std::stop_token stop;
};

struct BatchOutcome {
    std::size_t failed = 0;
    std::size_t notStarted = 0;  // left untouched by a stop
    bool stopped = false;
};

// Runs the job on each file in turn, as the window would on the file chosen
// in its chooser: the output beside the source, every check and outcome of
// the job. Each file's outcome is one line on standard error, its name as
// given and the window's text. A failed file does not end the batch; a stop
// does, and the files after it are not touched.
//
// Unless forced, a file to decipher whose head the key would not turn into
// what its name says it holds is skipped, with a line of its own, nothing
// written, and counted as failed.
//
// Names are taken relative to the folder the program was started in,
// whatever folder the previous file's job ran in. Each file sees what the
// files before it made: one that is also an earlier file's output is read
// once that output has its name, as if the files were given one at a time.
BatchOutcome RunBatch(const std::vector<std::string>& files, const BatchSettings& settings, const CliTexts& texts);
