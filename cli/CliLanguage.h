#pragma once

#include "lang/UiLanguage.h"

// The language the window remembers, read by the window's own rule; English
// when it remembers none. Only reads: the setting belongs to the window's
// language menu.
UiLanguage LanguageOfTheWindow();
