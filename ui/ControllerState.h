#pragma once

#include <cstdint>

#include "platform/Afx.h"

// The direction of the next job (1 encrypt, 0 decrypt) and the file chosen
// by the last Open, alive for the whole run.
extern std::uint8_t g_bEncryptMode;
extern CString g_strPathName;
extern CString g_strFileName;

// Loads a language's menu and hands it to the main window; between two uses
// it holds no menu.
extern CMenu g_menuLanguage;
