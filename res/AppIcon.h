#pragma once

#include "platform/Resources.h"

// The application icon, in the two sizes the desktop asks for.
IconResource MakeAppIcon();
