#pragma once

#include <stop_token>

#include "cipher/FileDescriptor.h"

// open(2) for a file whose open may wait: a file under a lease (a file
// server's oplock, an NFS delegation) opens only once its holder lets go,
// which may take the lease-break time, 45 s by default. A stop requested
// meanwhile ends the wait at once: the opening thread is sent a signal
// whose handler does nothing and does not restart the call, so the open
// returns EINTR and no thread is left behind. The signal is resent until
// the opener has left the call, so a stop that lands just before it enters
// the call is not lost.
//
// On a stop the result is not open and errno is EINTR; the caller looks at
// the token to tell a stop from a failure. A file opened before the stop
// was heard is returned open.
FileDescriptor OpenUnlessStopped(const char* path, int flags, const std::stop_token& stop);
