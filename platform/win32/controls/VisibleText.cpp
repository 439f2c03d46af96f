/*
 * Converts UTF-8 text for a message by passing each UTF-16 code unit through VisibleStandIn, then
 * converts the result back to UTF-8.
 */
#include "platform/controls/VisibleText.h"

#include "platform/controls/VisibleStandIn.h"
#include "platform/win32/Win32Layer.h"

std::string VisibleInMessage(std::string_view utf8) {
    std::wstring shown = Wide(utf8);
    for (wchar_t& character : shown) character = static_cast<wchar_t>(VisibleStandIn(static_cast<char16_t>(character)));
    return Utf8(shown);
}
