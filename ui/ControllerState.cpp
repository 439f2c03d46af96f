/*
 * Defines the shared controller globals: the mode starts at 0 (decrypt), and both names and the
 * menu start empty.
 */
#include "ui/ControllerState.h"

std::uint8_t g_bEncryptMode = 0;
CString g_strPathName;
CString g_strFileName;
CMenu g_menuLanguage;
