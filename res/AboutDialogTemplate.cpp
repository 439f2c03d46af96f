#include "res/DialogTemplates.h"
#include "res/ResourceIds.h"

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
static_assert(kDialogStyle == 0x80C800C0);

constexpr DWORD kVersionStyle = 0x50020080;  // group, no "&" prefix, left
constexpr DWORD kNoticeStyle = 0x50020000;   // group, left
constexpr DWORD kOkStyle = 0x50030F0B;       // group, tab stop, centred, painted
constexpr DWORD kContactStyle = 0x50820201;  // border, group, centred both ways
constexpr DWORD kLineStyle = 0x50020200;     // group, vertically centred, left
constexpr DWORD kPictureStyle = 0x5000000E;  // bitmap
static_assert(kOkStyle == (WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_CENTER | BS_VCENTER | BS_OWNERDRAW));
static_assert(kContactStyle == (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | SS_CENTERIMAGE | SS_CENTER));
static_assert(kPictureStyle == (WS_CHILD | WS_VISIBLE | SS_BITMAP));

}  // namespace

// The version, notice, contact, thanks and greetings lines read the same in
// every language; the caption and the dedication are replaced by the
// current language's when the box opens.
DialogTemplate MakeAboutDialogTemplate() {
    using enum ControlClass;
    return DialogTemplate{
        .id = IDD_ABOUT,
        .x = 0,
        .y = 0,
        .cx = 235,
        .cy = 124,
        .style = kDialogStyle,
        .exStyle = WS_EX_CLIENTEDGE,
        .menuId = 0,
        .font = {.face = "MS Sans Serif", .pointSize = 8},
        .caption = "O programe Zenfil",
        .controls =
            {
                {kUnaddressed, Static, "Zenfil v2.3   freeware", 69, 13, 95, 8, kVersionStyle},
                {kUnaddressed, Static, "All rights reserved.", 69, 30, 80, 8, kNoticeStyle},
                {IDOK, Button, "OK", 171, 8, 50, 16, kOkStyle, WS_EX_DLGMODALFRAME},
                {kUnaddressed, Static, "autor@zenfil.invalid", 150, 101, 72, 14, kContactStyle, WS_EX_CLIENTEDGE},
                {IDC_DEDICATION, Static, "Venované tým, ktorí vedia mlčať.", 70, 46, 158, 11, kLineStyle},
                {kUnaddressed, Static, "", 5, 2, 53, 98, kPictureStyle, 0, IDB_ABOUT_PICTURE},
                {kUnaddressed, Static, "Thanks to Oskar Vránik and Ela Brezná", 69, 63, 158, 11, kLineStyle},
                {kUnaddressed, Static, std::string(11, ' ') + "Greetings to Tamara Lipská", 70, 76, 158, 11,
                 kLineStyle},
            },
    };
}
