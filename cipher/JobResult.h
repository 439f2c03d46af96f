#pragma once

// The outcome of one file job. Only JR_DONE leaves a new output behind; every
// other outcome leaves the disk as it was.
enum JobResult {
    JR_DONE,
    JR_KEY_TOO_SHORT,       // fewer than 3 key characters; nothing opened
    JR_NO_PREFIX,           // deciphering a name without "koD_"; nothing opened
    JR_INPUT_OPEN_FAILED,   // the source cannot be read; nothing else opened
    JR_OUTPUT_OPEN_FAILED,  // the output cannot be made or replaced; nothing written
    JR_IO_FAILED,           // a read or write failed once both files were open
    JR_KEY_INVALID,         // the key text has a character Windows-1250 lacks
    JR_STOPPED,             // a stop was requested while the job ran
    JR_LINK_REFUSED,        // the source's name is a link another user made; nothing opened
};
