/*
 * Keeps the language applied last and, through one switch in AssetsOf, what each language owns:
 * its built-in text table, its menu and help dialog resource ids and its locale code. Each of the
 * four getters reads one field of that switch's answer, so a new language needs only one new case
 * there.
 */
#include "lang/UiLanguage.h"

#include "res/ResourceIds.h"

UiLanguage g_nLanguage = UILANG_NONE;

namespace {

struct LanguageAssets {
    const TextTable* table;
    int menuId;
    int helpDialogId;
    const char* localeCode;
};

LanguageAssets AssetsOf(UiLanguage language) {
    switch (language) {
    case UILANG_SLOVAK:
        return {&g_textSlovak, IDR_MENU_SK, IDD_HELP_SK, "sk"};
    case UILANG_ENGLISH:
        return {&g_textEnglish, IDR_MENU_EN, IDD_HELP_EN, "en"};
    case UILANG_GERMAN:
        return {&g_textGerman, IDR_MENU_DE, IDD_HELP_DE, "de"};
    case UILANG_NONE:
        break;
    }
    // Also reached by values outside the enumeration, e.g. a stray cast.
    return {nullptr, 0, 0, "en"};
}

}  // namespace

const TextTable* BuiltInTextTable(UiLanguage language) {
    return AssetsOf(language).table;
}

int MenuIdOf(UiLanguage language) {
    return AssetsOf(language).menuId;
}

int HelpDialogIdOf(UiLanguage language) {
    return AssetsOf(language).helpDialogId;
}

const char* LocaleCodeOf(UiLanguage language) {
    return AssetsOf(language).localeCode;
}
