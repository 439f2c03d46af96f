#pragma once

#include "platform/core/Resources.h"

// The About box's picture: a yellow key standing on a dark, grained ground,
// drawn in code so that it is the same on every build.
BitmapResource MakeAboutPicture();
