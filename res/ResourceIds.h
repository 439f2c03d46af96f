#pragma once

// Ids of the program's resources and commands. Plain constants, so that the
// language tables can name a language's menu and help dialog too.

// Dialog templates
inline constexpr int IDD_ABOUT = 100;
inline constexpr int IDD_MAIN = 102;
inline constexpr int IDD_HELP_SK = 129;
inline constexpr int IDD_HELP_EN = 147;
inline constexpr int IDD_HELP_DE = 155;

// Controls of the main dialog
inline constexpr int IDC_PATH = 1000;
inline constexpr int IDC_KEY = 1001;
inline constexpr int IDC_ENCRYPT = 1002;
inline constexpr int IDC_DECRYPT = 1003;
inline constexpr int IDC_START = 1004;
inline constexpr int IDC_CHOICE = 1005;
inline constexpr int IDC_KEY_LABEL = 1007;
inline constexpr int IDC_HINT = 1018;
inline constexpr int IDC_STATUS = 1019;
inline constexpr int IDC_END = 1040;
inline constexpr int IDC_OPEN = 1041;
inline constexpr int IDC_PROGRESS = 1042;

// Controls of the About box
inline constexpr int IDC_DEDICATION = 1050;

// Menus and their commands
inline constexpr int IDR_MENU_EN = 152;
inline constexpr int IDR_MENU_SK = 154;
inline constexpr int IDR_MENU_DE = 157;
inline constexpr int ID_LANG_SLOVAK = 32774;
inline constexpr int ID_LANG_ENGLISH = 32775;
inline constexpr int ID_HELP_INFO = 32776;
inline constexpr int ID_HELP_ABOUT = 32778;
inline constexpr int ID_LANG_GERMAN = 32782;

// System menu item, string, icon and picture
inline constexpr unsigned IDM_SYS_ABOUT = 0x0010;
inline constexpr int IDS_SYS_ABOUT = 101;
inline constexpr int IDI_APP = 128;
inline constexpr int IDB_ABOUT_PICTURE = 130;
