#pragma once

// What a name's character shows as in a field or a message: a control
// character as its picture (U+2400 on), DEL as its own, and what would
// reorder the text or break its line (bidirectional marks and overrides,
// line and paragraph separators, a byte order mark) or is a C1 control as
// the replacement character; every other character as itself. One rule
// for every system's layer.
constexpr char16_t VisibleStandIn(char16_t c) {
    constexpr char16_t kControlPictures = 0x2400;
    constexpr char16_t kDeletePicture = 0x2421;
    constexpr char16_t kReplacement = 0xFFFD;
    const bool reordersOrBreaksLines = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
                                       (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
    if (c < 0x20) return static_cast<char16_t>(kControlPictures + c);
    if (c == 0x7F) return kDeletePicture;
    if ((c >= 0x80 && c < 0xA0) || reordersOrBreaksLines) return kReplacement;
    return c;
}
