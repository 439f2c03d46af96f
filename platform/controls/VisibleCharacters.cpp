/*
 * Maps each UTF-16 unit through VisibleStandIn, so the length and any surrogate pairs stay as they
 * are.
 */
#include "platform/controls/VisibleCharacters.h"

#include "platform/controls/VisibleStandIn.h"

QString WithVisibleControls(const QString& text) {
    QString shown = text;
    for (QChar& character : shown) character = QChar(VisibleStandIn(character.unicode()));
    return shown;
}
