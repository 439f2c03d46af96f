/*
 * Holds the terminal program's English messages, one string per CliTextSlot. They cover the full
 * help, the usage errors, the key prompts and refusals, the progress labels and the reports for
 * files skipped because the key seems wrong. CliTextsOf returns this table for English, for
 * UILANG_NONE and for any value outside the enumeration, so these strings are the fallback.
 */
#include "lang/CliTextTable.h"

// The array is filled by position, so each entry's place is its slot. Adding or dropping one entry
// gives every later message the wrong meaning, and too few entries would leave the last slots
// empty. Adjacent literals join into one string, so the help spans many source lines as a single
// entry. The exit statuses the help lists (129, 130, 131 and 143) are 128 plus the numbers of
// SIGHUP, SIGINT, SIGQUIT and SIGTERM. The doubled backslash prints as one.
const CliTextTable g_cliTextEnglish = {
    "Usage: zenfil-cli encrypt [OPTION]... FILE...\n"
    "       zenfil-cli decrypt [OPTION]... FILE...\n"
    "\n"
    "Enciphers each FILE into koD_FILE beside it, or deciphers each koD_ file\n"
    "into DekoD_koD_..., as the Zenfil window does. A file that fails is\n"
    "reported and the next one goes on.\n"
    "\n"
    "The key has 3 to 20 characters. It is asked on the terminal, twice when\n"
    "enciphering; when standard input is not a terminal, its first line is\n"
    "the key. It is never taken from the command line.\n"
    "\n"
    "Before deciphering, each file's first kilobytes are deciphered in memory\n"
    "and compared with what its name says it holds (a PNG image, a PDF, text,\n"
    "or any of the kinds a name like .ts or .ogg stands for); a file that\n"
    "would not look like that is skipped, as the key seems to be wrong.\n"
    "Where the name says nothing (no extension, .bak, .ini) and the key makes\n"
    "nothing of the file, the keys one typing mistake away are tried (a\n"
    "character changed, missing, extra or swapped, a letter's case, an\n"
    "accent); when one of them makes text or a known kind of file of it, the\n"
    "file is skipped too. That key is never shown. As the transform only\n"
    "moves byte values, a file whose most common byte is frequent but neither\n"
    "a text's space nor a binary's zero is skipped as well. This is a hint,\n"
    "not a proof: in compressed data under such a name a wrong key that is no\n"
    "near miss goes unnoticed, as does any wrong key in random bytes.\n"
    "\n"
    "  -f, --force       decipher even files whose key seems to be wrong\n"
    "  -k, --key-file F  read the key from the first line of F\n"
    "      --lang L      messages in L: sk, en or de\n"
    "  -q, --quiet       show no progress bar\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n"
    "Exit status: 0 when every file succeeded, 1 when any failed, 2 for wrong\n"
    "usage, 129 after SIGHUP, 130 after Ctrl-C, 131 after Ctrl-\\ (SIGQUIT) and\n"
    "143 after SIGTERM.\n",
    "Try 'zenfil-cli --help' for more information.",
    "unknown option: {}",
    "the option {} needs a value",
    "unknown language: {} (choose sk, en or de)",
    "no command: give encrypt or decrypt",
    "unknown command: {} (give encrypt or decrypt)",
    "no files given",
    "Key: ",
    "Key again: ",
    "The two keys differ. Type the same key twice.",
    "No usable key was typed. Nothing was done.",
    "Enter a key of at most 20 characters.",
    "No key was given. Nothing was done.",
    "The key file {} cannot be read. Nothing was done.",
    "There is no terminal to ask for the key. Give --key-file or send the key to standard input.",
    "Encrypting",
    "Decrypting",
    "Files not started, left untouched: {}.",
    "skipped: the key seems to be wrong, the deciphered file would not look like {}, as its name says. Nothing was "
    "written; --force deciphers it anyway.",
    "skipped: the key seems to be wrong, the deciphered file would look like random bytes. Nothing was written; "
    "--force deciphers it anyway.",
    "The key file {} belongs to another user, who could have put their own key in it. Nothing was done.",
    "Other users may read or change the key file {}. Make it yours alone (chmod 600) and give it again. Nothing was "
    "done.",
    "zenfil-cli, version {}",
};
