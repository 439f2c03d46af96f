#pragma once

#include "platform/windows/CWnd.h"

// A push button or an owner-drawn button; everything it needs is CWnd's.
class CButton : public CWnd {};
