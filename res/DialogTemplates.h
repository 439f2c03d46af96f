#pragma once

// Makers of the program's dialog templates, one source file each.

#include "platform/Resources.h"
#include "platform/WinTypes.h"

// The id of a control that no code addresses.
inline constexpr int kUnaddressed = -1;

DialogTemplate MakeMainDialogTemplate();
DialogTemplate MakeAboutDialogTemplate();
DialogTemplate MakeHelpSkTemplate();
DialogTemplate MakeHelpEnTemplate();
DialogTemplate MakeHelpDeTemplate();
