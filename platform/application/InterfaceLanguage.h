#pragma once

// What the layer itself shows in the interface language: the toolkit's own
// texts (the file chooser, the standard buttons of message boxes) and the
// note of a field that refuses a character.

#include <string>

// "sk", "en", "de": loads the toolkit's translations for the language, or
// none when the toolkit has no such translations (its texts are English).
void SetInterfaceLanguage(const char* localeCode);

// Shown beside a key field that refuses a character its code page lacks.
void SetRefusedCharacterNote(const char* text);
const std::string& RefusedCharacterNote();
