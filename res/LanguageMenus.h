#pragma once

#include <vector>

#include "platform/core/Resources.h"

// The main window's menu bar in each language: a language menu and a help
// menu with the same commands in all three.
std::vector<MenuTemplate> MakeLanguageMenus();
