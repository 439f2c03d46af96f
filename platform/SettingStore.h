#pragma once

// The setting store lives in its own Qt-free library now; this name stays
// only so that code written against the old place still builds. Include
// "settings/SettingStore.h" instead.
#include "settings/SettingStore.h"
