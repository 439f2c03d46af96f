#pragma once

#include "platform/windows/CWnd.h"

// A smooth progress bar; a new one runs 0..100 and stands at 0.
class CProgressCtrl : public CWnd {
public:
    void SetRange(short lower, short upper);
    void GetRange(int& lower, int& upper) const;
    // Clamped to the range; returns the previous position.
    int SetPos(int position);
    int GetPos() const;
};
