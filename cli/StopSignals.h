#pragma once

#include <atomic>
#include <csignal>
#include <stop_token>

#include "lang/CauseTextTable.h"

// Turns Ctrl-C (SIGINT), Ctrl-\ (SIGQUIT), SIGTERM and a hang-up (SIGHUP)
// into a stop request that the running job sees at its next block, so that
// a stopped job removes what it wrote like any other failure; the program
// then ends by that signal (EndBySignal). A second Ctrl-C, Ctrl-\ or
// SIGTERM ends the program at once by its default action, as people expect
// when a job does not stop (a file system that hangs): the terminal is put
// back first. A second hang-up is not a person insisting and changes
// nothing. Where a thread then waits in the kernel where no signal reaches
// it (a FUSE daemon that does not answer), the process cannot end before
// that wait does: the user is told so, and which hidden temporary files may
// stay (see KernelHold).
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
class StopSignals {
public:
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    std::stop_token Token() const;

    // Readable once a stop has been requested, for waits that are not jobs
    // (a key prompt); -1 when nothing watches.
    int StopFd() const;

    // The language of what is said at a second signal; nothing is said
    // before this is called. texts must live as long as the process.
    void SpeakIn(const CauseTextTable& texts);

    // The signal that asked for the stop; 0 while none has.
    int Signal() const;

    struct State;

private:
    State* m_state = nullptr;  // deliberately never freed, see above
};
