#include "platform/win32/Win32Layer.h"

// The layout of DLGTEMPLATEEX and DLGITEMTEMPLATEEX: WORDs, DWORDs as two
// WORDs, strings as UTF-16 with their end, every item on a DWORD boundary.

namespace {

using Words = std::basic_string<WORD>;

constexpr DWORD kCentred = 0x0800;  // DS_CENTER: our templates sit at 0, 0

void PutDword(Words& out, DWORD value) {
    out.push_back(LOWORD(value));
    out.push_back(HIWORD(value));
}

void PutShort(Words& out, int value) {
    out.push_back(static_cast<WORD>(static_cast<short>(value)));
}

void PutText(Words& out, std::string_view utf8) {
    for (const wchar_t unit : Wide(utf8)) out.push_back(static_cast<WORD>(unit));
    out.push_back(0);
}

void AlignToDword(Words& out) {
    if (out.size() % 2 != 0) out.push_back(0);
}

void PutClass(Words& out, ControlClass controlClass) {
    switch (controlClass) {
    case ControlClass::Button:
        out.append({0xFFFF, 0x0080});
        return;
    case ControlClass::Edit:
        out.append({0xFFFF, 0x0081});
        return;
    case ControlClass::Static:
        out.append({0xFFFF, 0x0082});
        return;
    case ControlClass::Progress:
        PutText(out, "msctls_progress32");
        return;
    }
}

void PutControl(Words& out, const ControlTemplate& control) {
    AlignToDword(out);
    PutDword(out, 0);  // help id
    PutDword(out, control.exStyle);
    PutDword(out, control.style);
    PutShort(out, control.x);
    PutShort(out, control.y);
    PutShort(out, control.cx);
    PutShort(out, control.cy);
    PutDword(out, static_cast<DWORD>(control.id));
    PutClass(out, control.controlClass);
    // A picture's image is set once the control exists.
    PutText(out, (control.style & SS_TYPEMASK) == SS_BITMAP && control.controlClass == ControlClass::Static
                     ? std::string_view()
                     : std::string_view(control.text));
    out.push_back(0);  // no creation data
}

}  // namespace

Words DialogTemplateWords(const DialogTemplate& dialog) {
    Words out;
    out.append({1, 0xFFFF});  // version, extended template
    PutDword(out, 0);         // help id
    PutDword(out, dialog.exStyle);
    PutDword(out, dialog.style | DS_SETFONT | kCentred);
    out.push_back(static_cast<WORD>(dialog.controls.size()));
    PutShort(out, dialog.x);
    PutShort(out, dialog.y);
    PutShort(out, dialog.cx);
    PutShort(out, dialog.cy);
    out.push_back(0);  // the menu is set once the window exists
    out.push_back(0);  // the system's dialog class
    PutText(out, dialog.caption);
    out.push_back(static_cast<WORD>(dialog.font.pointSize));
    out.push_back(static_cast<WORD>(dialog.font.weight));
    out.push_back(static_cast<WORD>((dialog.font.italic ? 1 : 0) | (dialog.font.charset << 8)));
    PutText(out, dialog.font.face);
    for (const ControlTemplate& control : dialog.controls) PutControl(out, control);
    return out;
}
