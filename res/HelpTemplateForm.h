#pragma once

// The form the three help dialogs share: the same size, font, line styles
// and the same version and signature lines; only the texts, a few positions
// and the button differ.

#include <string>

#include "res/DialogTemplates.h"

namespace help_form {

inline constexpr int kWidth = 250;
inline constexpr int kHeight = 161;
inline constexpr DWORD kStyleWithoutCloseBox = 0x80C000C0;
inline constexpr DWORD kStyleWithCloseBox = 0x80C800C0;
static_assert(kStyleWithoutCloseBox == (WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT));
static_assert(kStyleWithCloseBox == (kStyleWithoutCloseBox | WS_SYSMENU));

inline constexpr DWORD kTextLineStyle = 0x50020000;
inline constexpr DWORD kCentredLineStyle = 0x50020001;
inline constexpr DWORD kButtonStyle = 0x50008F0B;  // painted, and not a tab stop
static_assert(kButtonStyle == (WS_CHILD | WS_VISIBLE | BS_FLAT | BS_CENTER | BS_VCENTER | BS_OWNERDRAW));

inline const char* const kVersionText = "Zenfil  v2.3  2003";
inline const char* const kSignatureText = "Radko.";

inline DialogTemplate Form(int id, DWORD style, std::string caption) {
    return DialogTemplate{
        .id = id,
        .x = 0,
        .y = 0,
        .cx = kWidth,
        .cy = kHeight,
        .style = style,
        .exStyle = 0,
        .menuId = 0,
        .font = {.face = "MS Serif", .pointSize = 10},
        .caption = std::move(caption),
        .controls = {},
    };
}

inline ControlTemplate TextLine(int id, int x, int y, int cx, int cy, std::string text) {
    return {id, ControlClass::Static, std::move(text), x, y, cx, cy, kTextLineStyle};
}

inline ControlTemplate VersionLine(int x, int y, int cx, int cy) {
    return {kUnaddressed, ControlClass::Static, kVersionText, x, y, cx, cy, kCentredLineStyle};
}

inline ControlTemplate SignatureLine(int x, int y, int cx, int cy) {
    return {kUnaddressed, ControlClass::Static, kSignatureText, x, y, cx, cy, kCentredLineStyle};
}

inline ControlTemplate Button(int id, int x, int y, int cx, int cy, std::string text) {
    return {id, ControlClass::Button, std::move(text), x, y, cx, cy, kButtonStyle};
}

}  // namespace help_form
