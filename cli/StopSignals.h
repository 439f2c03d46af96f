#pragma once

#include <stop_token>

#include "lang/CauseTextTable.h"

// Turns the system's requests to stop into a stop request that the running
// job sees at its next block, so that a stopped job removes what it wrote
// like any other failure; the program then ends as the request would have
// ended it (EndAfterStop). Each system's requests and its way of ending are
// its own: cli/posix/StopSignals.cpp and cli/windows/StopSignals.cpp.
//
// POSIX: Ctrl-C (SIGINT), Ctrl-\ (SIGQUIT), SIGTERM and a hang-up (SIGHUP)
// ask for the stop; the program then ends by that signal (EndBySignal). A
// second Ctrl-C, Ctrl-\ or SIGTERM ends the program at once by its default
// action, as people expect when a job does not stop (a file system that
// hangs): the terminal is put back first. A second hang-up is not a person
// insisting and changes nothing. Where a thread then waits in the kernel
// where no signal reaches it (a FUSE daemon that does not answer), the
// process cannot end before that wait does: the user is told so, and which
// hidden temporary files may stay (see KernelHold).
//
// Job control: Ctrl-Z (SIGTSTP) stops the program as it would any other,
// and at a key prompt the terminal is put back before and quietened again
// after (QuietTerminal).
//
// No work happens in a signal handler: the signals are blocked in every
// thread and one watcher thread takes them with sigwait. A signal that the
// program was started with ignored stays ignored. Where no watcher can be
// started (the user's process limit), the signals keep their default
// actions: the program still works, and a stop ends it at once.
//
// Construct it first in main, before any other thread exists: threads
// inherit the blocked set, and a thread that did not would take the signal
// with its default action and end the process mid-write.
//
// The watcher lives until the process ends and is never joined: waking it
// only to end it would cost every run a thread switch, which on a busy
// machine is longer than a small file's job. What it touches lives as long.
//
// Windows: Ctrl+C and Ctrl+Break ask for the stop, and a second one ends the
// program at once; closing the console window, logging off and shutting
// down ask for it too, and the program is given the few seconds Windows
// allows to clean up. It then ends with STATUS_CONTROL_C_EXIT, as Windows'
// own tools end on Ctrl+C.
class StopSignals {
public:
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    std::stop_token Token() const;

    // The language of what is said at a second stop request; nothing is
    // said before this is called. texts must live as long as the process.
    void SpeakIn(const CauseTextTable& texts);

    // For this system's waits that are not jobs (a key prompt), which watch
    // the stop in the system's own terms; null when nothing watches.
    struct State;
    const State* Watched() const { return m_state; }

private:
    State* m_state = nullptr;  // deliberately never freed, see above
};

// Ends the program as the stop that was asked for would have ended it, so
// that a shell or a script stops a loop that runs it. Call it once the stop
// has been cleaned up after.
[[noreturn]] void EndAfterStop(const StopSignals& stops);

// Ends the program as the loss of its terminal ends it, for a terminal that
// went away while a key was asked for on it.
[[noreturn]] void EndAfterHangUp();
