#pragma once

// While alive, a write past the file size limit (RLIMIT_FSIZE) on this
// thread fails with EFBIG instead of ending the program with SIGXFSZ,
// whatever the process does with that signal. A signal the writes raised
// meanwhile is discarded before the thread's old mask comes back, so it
// cannot end the program later either. Windows has no such signal: there
// it does nothing.
class FileSizeSignalBlock {
public:
    FileSizeSignalBlock();
    ~FileSizeSignalBlock();

    FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
    FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;

private:
    bool m_blockedHere = false;  // the thread had it unblocked before
};
