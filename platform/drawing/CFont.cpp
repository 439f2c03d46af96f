/*
 * Turns a LOGFONT into a FontObject holding a QFont. The face is mapped onto DejaVu and the height
 * turned into a pixel size; weight, italic, underline and strike-out are copied. A font is made
 * only once, until DeleteObject.
 */
#include "platform/drawing/CFont.h"

#include <QFontMetrics>
#include <cstring>

#include "platform/core/QtBridge.h"
#include "platform/drawing/GdiObjects.h"

CFont::CFont() = default;
CFont::~CFont() = default;

namespace {

// A positive height asks for the cell (ascent plus descent): take the
// largest character size whose cell still fits.
int CharacterSizeForCell(QFont font, int cellHeight) {
    // Counts down from the cell height and stops at 1 when no larger size fits, so the result is
    // at least 1.
    int size = cellHeight;
    for (; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= cellHeight) break;
    }
    return size;
}

}  // namespace

BOOL CFont::CreateFontIndirect(const LOGFONT* d) {
    if (d == nullptr || m_font) return FALSE;
    // The face field need not be null-terminated; strnlen stops at its 32 bytes.
    const std::string face(d->lfFaceName, strnlen(d->lfFaceName, sizeof d->lfFaceName));
    QFont font(MapFaceName(face));
    if (d->lfHeight < 0) {
        font.setPixelSize(-d->lfHeight);
    } else if (d->lfHeight > 0) {
        font.setPixelSize(CharacterSizeForCell(font, d->lfHeight));
    } else {
        font.setPixelSize(DefaultGuiFont().pixelSize());
    }
    // Weight 0 keeps the default; any other weight is clamped to 100..900 first.
    if (d->lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(d->lfWeight, 100, 900)));
    font.setItalic(d->lfItalic != 0);
    font.setUnderline(d->lfUnderline != 0);
    font.setStrikeOut(d->lfStrikeOut != 0);
    m_font = std::make_unique<FontObject>(FontObject{font});
    return TRUE;
}

BOOL CFont::DeleteObject() {
    const bool had = m_font != nullptr;
    m_font.reset();
    return had ? TRUE : FALSE;
}
