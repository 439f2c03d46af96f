#pragma once

#include "lang/CliTextTable.h"
#include "lang/TextTable.h"
#include "lang/UiLanguage.h"

// Both tables of one language: the window's texts for the outcomes, the
// terminal program's own for everything else.
struct CliTexts {
    const TextTable& outcomes;
    const CliTextTable& own;
    UiLanguage language;  // for the names of file kinds, which come from elsewhere

    static CliTexts Of(UiLanguage language) {
        const TextTable* table = BuiltInTextTable(language);
        return {table != nullptr ? *table : g_textEnglish, CliTextsOf(language),
                table != nullptr ? language : UILANG_ENGLISH};
    }
};
