#pragma once

#include <string>
#include <vector>

#include "lang/CauseTextTable.h"

// What keeps a process from ending at a second stop signal: a thread the
// kernel holds in a wait that no signal ends (a disk finishing a
// write-back), or one waiting inside a call on a file system (a FUSE daemon
// or a share's server that does not answer), which becomes such a wait once
// the process ends. The process then stays until the wait ends, and a
// hidden temporary file it has open is left where it is, since nothing of
// the program runs any more to remove it.
struct KernelHold {
    bool threadHeld = false;
    std::vector<std::string> temporaries;  // full names of the hidden temporaries open
};

// Reads the process's threads and open files from procSelf (/proc/self),
// which the kernel answers without asking any file system, so a stuck
// mount cannot hold this look too.
KernelHold LookAtKernelHold(const std::string& procSelf = "/proc/self");

// The lines that tell the user, one per sentence; none where no thread is
// held. names shows each temporary's name as the terminal may print it.
std::vector<std::string> KernelHoldNotice(const KernelHold& hold, const CauseTextTable& texts,
                                          std::string (*names)(const std::string&));
