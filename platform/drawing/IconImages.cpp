/*
 * Renders icon art, where each pixel is one hex digit indexing the palette, into an ARGB image,
 * and writes an icon's image of an exact size as a PNG.
 */
#include "platform/drawing/IconImages.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

QImage ImageOfIcon(const IconImage& art) {
    QImage image(art.width, art.height, QImage::Format_ARGB32);
    // Pixels the loops skip stay transparent: missing rows, short rows, '.' and any digit past the
    // end of the palette.
    image.fill(Qt::transparent);
    for (int y = 0; y < art.height && y < static_cast<int>(art.rows.size()); ++y) {
        const std::string& row = art.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < art.width && x < static_cast<int>(row.size()); ++x) {
            const int index = HexDigit(row[static_cast<std::size_t>(x)]);
            if (index < 0 || index >= static_cast<int>(art.palette.size())) continue;  // '.': transparent
            // Palette entries carry no alpha, so the top byte is set to opaque: 0x00FF0000 becomes
            // 0xFFFF0000, opaque red.
            image.setPixel(x, y, 0xFF000000u | art.palette[static_cast<std::size_t>(index)]);
        }
    }
    return image;
}

bool SaveIconAsPng(int iconId, int size, const std::string& path) {
    const IconResource* icon = FindIconResource(iconId);
    if (icon == nullptr) return false;
    for (const IconImage& art : icon->images) {
        // Only an exact square match is written; no image is scaled.
        if (art.width == size && art.height == size) {
            return ImageOfIcon(art).save(QString::fromStdString(path), "PNG");
        }
    }
    return false;
}
