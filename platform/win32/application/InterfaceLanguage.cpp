#include "platform/application/InterfaceLanguage.h"

// The system's own dialogs (the file chooser, the buttons of message boxes)
// speak the user's Windows language, whatever the program's.
void SetInterfaceLanguage(const char*) {}

namespace {

std::string& Note() {
    static std::string note;
    return note;
}

}  // namespace

void SetRefusedCharacterNote(const char* text) {
    Note() = text != nullptr ? text : "";
}

const std::string& RefusedCharacterNote() {
    return Note();
}
