/*
 * Maps a language to its cause table, and takes each language's decimal separator from that table.
 */
#include "lang/CauseTextTable.h"

const CauseTextTable* CauseTextsOf(UiLanguage language) {
    switch (language) {
    case UILANG_SLOVAK:
        return &g_causeTextSlovak;
    case UILANG_ENGLISH:
        return &g_causeTextEnglish;
    case UILANG_GERMAN:
        return &g_causeTextGerman;
    case UILANG_NONE:
        break;
    }
    return nullptr;
}

const std::string& DecimalSeparatorOf(UiLanguage language) {
    static const std::string kPoint = ".";
    const CauseTextTable* texts = CauseTextsOf(language);
    // UILANG_NONE, and any value outside the enumeration, get the static point.
    return texts != nullptr ? (*texts)[CAUSE_DECIMAL_SEPARATOR] : kPoint;
}
