/*
 * Builds the main window's template: a fixed-size window with caption, system menu and minimize
 * box that shows itself as soon as it is created, the Slovak menu bar, the System font and twelve
 * controls. Six start disabled: the key label and field and the encrypt, decrypt, open and start
 * buttons. Only the choice and end buttons, the path, the progress bar and the two centred text
 * lines are live at first.
 */
#include "res/DialogTemplates.h"
#include "res/ResourceIds.h"

namespace {

// Shared by every control; each ORs its own class and state bits onto it.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// No WS_THICKFRAME and no WS_MAXIMIZEBOX, so the window can be neither resized nor maximized.
constexpr DWORD kDialogStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT | DS_3DLOOK;
// Ties the composed flags to the literal, so changing either one fails the build until both agree
// again.
static_assert(kDialogStyle == 0x10CA0044);
// WS_EX_APPWINDOW gives the dialog its own taskbar button.
constexpr DWORD kDialogExStyle = WS_EX_APPWINDOW | WS_EX_STATICEDGE;
static_assert(kDialogExStyle == 0x00060000);

// Nothing but blanks separates the name from the credit, so that the name
// stands apart at the left of the title bar.
const std::string kCaption = "  Zenfil®" + std::string(32, ' ') + "by the Zenfil developers";

}  // namespace

// The captions are the Slovak ones; the language restored at start replaces
// them. Template order is tab order.
DialogTemplate MakeMainDialogTemplate() {
    using enum ControlClass;
    // Designated initializers must keep DialogTemplate's member order. ES_LEFT is zero, so the key
    // field is centred, and ES_PASSWORD hides what is typed.
    return DialogTemplate{
        .id = IDD_MAIN,
        .x = 0,
        .y = 0,
        .cx = 219,
        .cy = 135,
        .style = kDialogStyle,
        .exStyle = kDialogExStyle,
        .menuId = IDR_MENU_SK,
        .font = {.face = "System", .pointSize = 10},
        .caption = kCaption,
        .controls =
            {
                {IDC_KEY_LABEL, Static, "Kľúč", 15, 43, 46, 10, kChild | SS_RIGHT | WS_GROUP | WS_DISABLED},
                {IDC_ENCRYPT, Button, "&Zašifrovať", 48, 14, 54, 11,
                 kChild | BS_PUSHBUTTON | BS_FLAT | WS_TABSTOP | WS_DISABLED},
                {IDC_DECRYPT, Button, "&Dešifrovať", 48, 26, 54, 11,
                 kChild | BS_PUSHBUTTON | BS_FLAT | WS_TABSTOP | WS_DISABLED},
                {IDC_START, Button, "&Spusti", 158, 14, 54, 23,
                 kChild | BS_PUSHBUTTON | BS_FLAT | WS_TABSTOP | WS_DISABLED},
                {IDC_CHOICE, Button, "&Výber", 7, 14, 38, 23, kChild | BS_OWNERDRAW | BS_FLAT | WS_TABSTOP},
                {IDC_HINT, Static, "", 15, 101, 190, 10, kChild | SS_CENTER | WS_GROUP},
                {IDC_END, Button, "&Koniec", 77, 117, 65, 12,
                 kChild | BS_OWNERDRAW | BS_VCENTER | BS_FLAT | WS_TABSTOP},
                {IDC_KEY, Edit, "", 67, 41, 86, 12,
                 kChild | ES_LEFT | ES_CENTER | ES_PASSWORD | WS_TABSTOP | WS_DISABLED,
                 WS_EX_CLIENTEDGE | WS_EX_STATICEDGE},
                {IDC_OPEN, Button, "...&Otvoriť", 105, 14, 50, 23,
                 kChild | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_FLAT | WS_TABSTOP | WS_DISABLED},
                {IDC_STATUS, Static, "", 15, 92, 190, 10, kChild | SS_CENTER | WS_GROUP},
                {IDC_PROGRESS, Progress, "Progress1", 44, 81, 131, 6, kChild | PBS_SMOOTH | WS_BORDER | WS_TABSTOP,
                 WS_EX_STATICEDGE},
                {IDC_PATH, Edit, "", 7, 58, 205, 20, kChild | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_TABSTOP},
            },
    };
}
