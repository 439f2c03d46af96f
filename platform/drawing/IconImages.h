#pragma once

// Icon images from their resource art, for windows and for the desktop's
// icon theme.

#include <QImage>
#include <string>

#include "platform/core/Resources.h"

QImage ImageOfIcon(const IconImage& art);

// Writes the icon's image of the given size as a PNG file; false when the
// icon has no such image or the file cannot be written.
bool SaveIconAsPng(int iconId, int size, const std::string& path);
