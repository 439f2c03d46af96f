#pragma once

// Everything the window code uses of the dialog layer, in one include.

#include "platform/BackgroundRun.h"
#include "platform/CBrush.h"
#include "platform/CButton.h"
#include "platform/CDC.h"
#include "platform/CDialog.h"
#include "platform/CFileDialog.h"
#include "platform/CFont.h"
#include "platform/CMenu.h"
#include "platform/CPaintDC.h"
#include "platform/CProgressCtrl.h"
#include "platform/CStatic.h"
#include "platform/CString.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/DataExchange.h"
#include "platform/MessageMap.h"
#include "platform/ProgramSignals.h"
#include "platform/Resources.h"
#include "platform/WinTypes.h"
