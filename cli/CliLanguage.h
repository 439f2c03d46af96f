#pragma once

#include "lang/UiLanguage.h"
#include "settings/SettingStore.h"

// The language the window remembers, read by the window's own rule (the last
// language it recognises wins). English when there is no setting or it names
// none. Only reads: the terminal program never creates or changes the
// setting, which belongs to the window's language menu.
UiLanguage StoredLanguage(const SettingStore& store);
