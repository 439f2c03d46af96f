#pragma once

#include "SettingStore.h"  // settings/posix or settings/windows
#include "lang/UiLanguage.h"

// The interface language the setting holds, by the dialog's own rule (it
// applies every language named in turn, so the last one recognised wins).
// Only reads: nothing is created or changed. UILANG_NONE when the setting
// is missing or names no language.
UiLanguage RememberedLanguage(const SettingStore& store = SettingStore());
