#include "platform/controls/VisibleCharacters.h"

namespace {

constexpr char16_t kControlPictures = 0x2400;
constexpr char16_t kDeletePicture = 0x2421;
constexpr char16_t kReplacement = 0xFFFD;

bool ReordersOrBreaksLines(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF;
}

}  // namespace

QString WithVisibleControls(const QString& text) {
    QString shown = text;
    for (QChar& character : shown) {
        const char16_t c = character.unicode();
        if (c < 0x20) {
            character = QChar(static_cast<char16_t>(kControlPictures + c));
        } else if (c == 0x7F) {
            character = QChar(kDeletePicture);
        } else if ((c >= 0x80 && c < 0xA0) || ReordersOrBreaksLines(c)) {
            character = QChar(kReplacement);
        }
    }
    return shown;
}
