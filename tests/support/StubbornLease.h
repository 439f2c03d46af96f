#pragma once

#include <sys/types.h>

// Another process holds a write lease on a file, as a file server does for
// a client's oplock, and does not let go: an open of the file for reading
// waits until the lease-break time ends. It says when someone began that
// wait, so a test can act while an open is held there. Leases need the
// file's owner or CAP_LEASE, and a local file system.
class StubbornLease {
public:
    explicit StubbornLease(const char* name);
    ~StubbornLease();
    StubbornLease(const StubbornLease&) = delete;
    StubbornLease& operator=(const StubbornLease&) = delete;

    bool Holding() const { return m_holding; }
    // Waits until an open has asked the holder to let go; false where the
    // holder is gone.
    bool WaitForBreak() const;
    // Whether the lease is still held: the holder never let go, so nothing
    // that waited for it went on because it did.
    bool StillHeld() const;

private:
    pid_t m_pid = -1;
    int m_breaks = -1;
    bool m_holding = false;
};
