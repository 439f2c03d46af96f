/*
 * Maps the stored setting to a language, with UILANG_NONE becoming English.
 */
#include "cli/CliLanguage.h"

#include "settings/RememberedLanguage.h"

UiLanguage LanguageOfTheWindow() {
    const UiLanguage remembered = RememberedLanguage();
    return remembered == UILANG_NONE ? UILANG_ENGLISH : remembered;
}
