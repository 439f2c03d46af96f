/*
 * Builds Win32 icons and bitmaps from image resources held as data. For an icon, the image whose
 * width is nearest the wanted size is chosen, and each of its rows is a string of palette digits.
 * Characters other than 0-9 and a-f, and digits past the palette's end, give transparent pixels. A
 * bitmap copies its 0xAARRGGBB pixels unchanged. Both kinds draw into a top-down DIB section,
 * where pixel (x, y) is at y * width + x.
 */
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/win32/Win32Layer.h"

namespace {

// A 32-bit top-down picture the caller fills, row by row, as 0xAARRGGBB.
HBITMAP MakeTopDownBitmap(int width, int height, std::uint32_t** pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows top-down, so the first row in memory is the top of the
    // picture.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The pixel memory belongs to the DIB section and is freed together with the bitmap.
    const HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    *pixels = static_cast<std::uint32_t*>(bits);
    return bitmap;
}

int PaletteIndex(char digit) {
    // For example, '7' gives 7 and 'c' gives 12; uppercase letters fall through to -1.
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;  // transparent
}

const IconImage* NearestImage(const IconResource& icon, int size) {
    const IconImage* nearest = nullptr;
    for (const IconImage& image : icon.images) {
        // With the strict <, the first of equally near images wins. Given widths 16, 32 and 48 and
        // a size of 24, both 16 and 32 are 8 away, so 16 is taken. An icon with no images gives
        // null.
        if (nearest == nullptr || std::abs(image.width - size) < std::abs(nearest->width - size)) nearest = &image;
    }
    return nearest;
}

}  // namespace

HICON IconFromResource(const IconResource& icon, int size) {
    const IconImage* image = NearestImage(icon, size);
    if (image == nullptr) return nullptr;
    std::uint32_t* pixels = nullptr;
    const HBITMAP colour = MakeTopDownBitmap(image->width, image->height, &pixels);
    if (colour == nullptr) return nullptr;
    for (int y = 0; y < image->height; ++y) {
        // There must be at least height rows. A row shorter than the width leaves the rest of its
        // pixels transparent.
        const std::string& row = image->rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < image->width; ++x) {
            const int index = x < static_cast<int>(row.size()) ? PaletteIndex(row[static_cast<std::size_t>(x)]) : -1;
            const bool shown = index >= 0 && index < static_cast<int>(image->palette.size());
            // A shown pixel is made fully opaque whatever the top byte of its palette entry; an
            // entry of 0x336699 becomes 0xFF336699.
            pixels[y * image->width + x] = shown ? 0xFF000000u | image->palette[static_cast<std::size_t>(index)] : 0u;
        }
    }
    // The alpha channel decides; the mask only has to exist.
    const HBITMAP mask = ::CreateBitmap(image->width, image->height, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    // CreateIconIndirect makes its own copies of both bitmaps, so they can be deleted straight
    // afterwards.
    const HICON result = ::CreateIconIndirect(&info);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
    return result;
}

HBITMAP BitmapFromResource(const BitmapResource& bitmap) {
    std::uint32_t* pixels = nullptr;
    const HBITMAP result = MakeTopDownBitmap(bitmap.width, bitmap.height, &pixels);
    if (result == nullptr) return nullptr;
    const std::size_t count = static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    // At most width * height pixels are copied, and no more than the resource holds; pixels beyond
    // the resource's data are not written.
    for (std::size_t i = 0; i < count && i < bitmap.pixels.size(); ++i) pixels[i] = bitmap.pixels[i];
    return result;
}
