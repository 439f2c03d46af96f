#include "cli/ProgramStart.h"

#include <malloc.h>

#include <csignal>

namespace {

// Each file's job allocates its block buffers afresh and frees them at its
// end. Returned to the system, they come back as new pages that fault in
// one by one on the next file, which costs a batch of small files several
// times its copying; kept in the heap, the next file reuses pages already
// mapped. The heap then stays at one job's peak, a few MiB.
void KeepFreedBuffersForTheNextFile() {
    constexpr int kLargerThanAnyJobBuffer = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargerThanAnyJobBuffer);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargerThanAnyJobBuffer);
}

}  // namespace

void PrepareCliProcess() {
    // A file size limit or a reader gone from a pipe must be a failed write
    // that the job reports, not a signal that ends the program mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    KeepFreedBuffersForTheNextFile();
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
