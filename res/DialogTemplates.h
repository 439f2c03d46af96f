#pragma once

// Makers of the program's dialog templates, one source file each.

#include "platform/Resources.h"

DialogTemplate MakeMainDialogTemplate();
DialogTemplate MakeAboutDialogTemplate();
DialogTemplate MakeHelpSkTemplate();
DialogTemplate MakeHelpEnTemplate();
DialogTemplate MakeHelpDeTemplate();
