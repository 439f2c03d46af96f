#pragma once

// The interface languages, and what each one owns: its built-in text table,
// its menu and its help dialog.

#include <cstdint>

#include "lang/TextTable.h"

enum UiLanguage : std::int32_t {
    UILANG_NONE = 0,
    UILANG_SLOVAK = 1,
    UILANG_ENGLISH = 2,
    UILANG_GERMAN = 3
};

// The language applied last; UILANG_NONE until one is applied.
extern UiLanguage g_nLanguage;

// nullptr for UILANG_NONE or any value that names no language.
const TextTable* BuiltInTextTable(UiLanguage language);

// The resource ids of the language's menu and help dialog; 0 when there is
// no language.
int MenuIdOf(UiLanguage language);
int HelpDialogIdOf(UiLanguage language);

// The language's code as locales and translations name it ("sk", "en",
// "de"); English where there is no language.
const char* LocaleCodeOf(UiLanguage language);
