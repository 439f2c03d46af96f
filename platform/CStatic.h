#pragma once

#include "platform/CWnd.h"

// A static text or picture; also a plain handle onto any control whose text
// is all that is set.
class CStatic : public CWnd {};
