// Selecting a field's text and limiting its length, with the edit
// control's own messages.

#include "platform/controls/FieldLimit.h"
#include "platform/controls/FieldSelection.h"
#include "platform/win32/Win32Layer.h"
#include "platform/windows/CWnd.h"
#include "platform/windows/DeferredCall.h"

void SelectWholeField(CWnd& field) {
    FocusWindow(field);
    if (const HWND window = field.GetSafeHwnd()) ::SendMessageW(window, EM_SETSEL, 0, -1);
}

// The key's characters are all of the basic plane, so the control's count
// of UTF-16 units is a count of characters.
void LimitFieldCharacters(CWnd& field, int characters) {
    const HWND window = field.GetSafeHwnd();
    if (window == nullptr) return;
    if (::GetWindowLongPtrW(window, GWL_STYLE) & (ES_MULTILINE | ES_READONLY)) return;
    ::SendMessageW(window, EM_SETLIMITTEXT, static_cast<WPARAM>(characters), 0);
}
