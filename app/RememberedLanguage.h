#pragma once

#include "lang/UiLanguage.h"

// The interface language the setting holds, read without creating or
// changing anything; UILANG_NONE when the setting is missing or names none.
UiLanguage RememberedLanguage();
