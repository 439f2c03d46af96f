/*
 * Picks the terminal program's text table, falling back to English, and fills a text's
 * placeholder.
 */
#include "lang/CliTextTable.h"

const CliTextTable& CliTextsOf(UiLanguage language) {
    switch (language) {
    case UILANG_SLOVAK:
        return g_cliTextSlovak;
    case UILANG_GERMAN:
        return g_cliTextGerman;
    case UILANG_ENGLISH:
    case UILANG_NONE:
        break;
    }
    return g_cliTextEnglish;
}

std::string WithDetail(const std::string& text, const std::string& detail) {
    const std::size_t at = text.find("{}");
    // Without {}, the text comes back as is and the detail is dropped; "unknown option: {}" with
    // "-x" gives "unknown option: -x".
    if (at == std::string::npos) return text;
    std::string filled = text;
    filled.replace(at, 2, detail);
    return filled;
}
