#pragma once

// Whether this process may still start a thread: false once the user's
// process limit (RLIMIT_NPROC) holds it back, as a test that lowers the
// limit needs to know before it trusts what it sees.
bool AnotherThreadStarts();
