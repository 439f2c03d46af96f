#pragma once

// Everything the window code uses of the dialog layer, in one include.

#include "platform/application/BackgroundRun.h"
#include "platform/application/CWinApp.h"
#include "platform/application/ProgramSignals.h"
#include "platform/controls/CButton.h"
#include "platform/controls/CProgressCtrl.h"
#include "platform/controls/CStatic.h"
#include "platform/controls/DataExchange.h"
#include "platform/core/CString.h"
#include "platform/core/MessageMap.h"
#include "platform/core/Resources.h"
#include "platform/core/WinTypes.h"
#include "platform/drawing/CBrush.h"
#include "platform/drawing/CDC.h"
#include "platform/drawing/CFont.h"
#include "platform/drawing/CPaintDC.h"
#include "platform/filechooser/CFileDialog.h"
#include "platform/menus/CMenu.h"
#include "platform/windows/CDialog.h"
#include "platform/windows/CWnd.h"
