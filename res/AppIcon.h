#pragma once

#include "platform/core/Resources.h"

// The application icon, in the two sizes the desktop asks for.
IconResource MakeAppIcon();
