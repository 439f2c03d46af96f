#pragma once

// The program's own look: black dialogs, yellow text, a red key, and
// near-black painted buttons with a light yellow caption.

#include "platform/Afx.h"

inline constexpr COLORREF CLR_BACKGROUND = 0x000000;
inline constexpr COLORREF CLR_STATIC_TEXT = 0x00FFFF;
inline constexpr COLORREF CLR_EDIT_TEXT = 0x0000FF;
inline constexpr COLORREF CLR_BUTTON_FACE = 0x141414;
inline constexpr COLORREF CLR_BUTTON_TEXT = 0x23FFFF;

// Which colour rules a dialog's handler applies besides the static one.
enum class EditColourRule {
    PlatformDefault,
    RedOnBlack
};

// The colour step every dialog's handler shares: the platform's defaults
// first, then yellow on black for statics (and red on black for writable
// edit fields where the rule asks for it).
void ApplySchemeColours(CDialog& dialog, CDC* pDC, CWnd* pWnd, UINT nCtlColor, EditColourRule editRule);
