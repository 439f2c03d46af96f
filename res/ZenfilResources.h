#pragma once

#include "platform/core/Resources.h"

// Every resource of the program: the dialog templates, the language menus,
// the string table, the application icon and the About picture. Built once,
// on first use, and alive until the program ends.
const ResourceSet& ZenfilResources();
