#pragma once

// The texts the program sets at run time, one table per language. Each
// language's table is built in; the current one is what every reader takes
// its text from at the moment it shows it.

#include <array>
#include <string>

enum TextSlot {
    TXT_CHOICE,
    TXT_ENCRYPT,
    TXT_DECRYPT,
    TXT_OPEN,
    TXT_START,
    TXT_KEY,
    TXT_END,
    TXT_ENCRYPTING,
    TXT_CHOOSE_TO_ENCRYPT,
    TXT_CHOOSE_TO_DECRYPT,
    TXT_DECRYPTING,
    TXT_THEN_ENTER_KEY,
    TXT_KEY_TOO_SHORT,
    TXT_NOTHING_TO_ENCRYPT,
    TXT_OPEN_ERROR,
    TXT_ENCRYPTED,
    TXT_NO_PREFIX,
    TXT_NOTHING_TO_DECRYPT,
    TXT_DECRYPTED,
    TXT_ABOUT_CAPTION,
    TXT_DEDICATION,
    TXT_IO_FAILED,
    TXT_KEY_INVALID,
    TXT_STOPPED,                  // the user or the system stopped a running job
    TXT_KEY_CHAR_REFUSED,         // a typed character the key field cannot take
    TXT_PATH_NAME,                // what the path display is, for screen readers
    TXT_KEY_SEEMS_WRONG,          // {} what the file's name says it holds; asks whether to decipher anyway
    TXT_LINK_REFUSED,             // the chosen name is a link another user made, which is not followed
    TXT_DROP_WITHOUT_PATH,        // {} the dropped address, which no file system of this machine reaches
    TXT_KEY_SEEMS_WRONG_UNNAMED,  // the same for a name that says nothing
    TXT_SLOT_COUNT
};

// UTF-8 strings indexed by TextSlot.
using TextTable = std::array<std::string, TXT_SLOT_COUNT>;

extern const TextTable g_textEnglish;
extern const TextTable g_textSlovak;
extern const TextTable g_textGerman;

// Empty in every slot until a language is applied; after that it holds a
// whole copy of one built-in table.
extern TextTable g_textCurrent;
