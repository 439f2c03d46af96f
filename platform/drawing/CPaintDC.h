#pragma once

// The context of a paint request: draws onto the window while it paints.
// Made outside a paint request it draws nothing.

#include "platform/drawing/CDC.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
};
