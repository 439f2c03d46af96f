#pragma once

#include "platform/windows/CWnd.h"

// A static text or picture; also a plain handle onto any control whose text
// is all that is set.
class CStatic : public CWnd {};
