#include "cipher/ProgramProcess.h"

#include <windows.h>

namespace {

// How Windows' own console programs end on Ctrl+C, and what a batch file
// or another program then sees as the exit status.
constexpr UINT kEndedByControlC = 0xC000013A;

}  // namespace

// A stick pulled out must be a failed call that the job reports, not a
// box that asks to insert the disk while the job waits; and a crash shows
// no box that holds the process, with the key in its memory, open.
void PrepareProgramProcess() {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
}

void EndBySignal(int) {
    ::ExitProcess(kEndedByControlC);
}
