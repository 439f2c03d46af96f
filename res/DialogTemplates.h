#pragma once

// Makers of the program's dialog templates, one source file each.

#include "platform/core/Resources.h"
#include "platform/core/WinTypes.h"

// The id of a control that no code addresses.
inline constexpr int kUnaddressed = -1;

DialogTemplate MakeMainDialogTemplate();
DialogTemplate MakeAboutDialogTemplate();
DialogTemplate MakeHelpSkTemplate();
DialogTemplate MakeHelpEnTemplate();
DialogTemplate MakeHelpDeTemplate();
