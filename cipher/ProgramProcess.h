#pragma once

// What both programs do to their own process at start and at a signal's
// end, alike for the window and for zenfil-cli.

// First thing in main, before any file is opened:
//
// - Standard input, output or error that the program was started without
//   (`zenfil-cli encrypt f <&-`) is opened on /dev/null. Otherwise the next
//   file opened would take its number, and a key would be read from, or a
//   message written to, whatever that file is.
// - The process is made not dumpable and its core size limit zero: the key
//   is in its memory, and a core file or another process of the same user
//   attaching a debugger would show it.
void PrepareProgramProcess();

// Ends the process by the signal, with the signal's default action, as if
// it had never been handled: a shell then sees a program that the signal
// ended (and stops a loop that runs it), and reports 128 + the number. A
// signal that the program was started with ignored ends it with that
// status instead. Call it once everything is cleaned up.
[[noreturn]] void EndBySignal(int signal);
