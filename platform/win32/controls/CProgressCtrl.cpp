/*
 * Drives a progress bar through its window messages, clamping each position into the bar's current
 * range.
 */
#include "platform/controls/CProgressCtrl.h"

#include <algorithm>

#include "platform/win32/Win32Layer.h"

void CProgressCtrl::SetRange(short lower, short upper) {
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    PBRANGE range{0, 100};
    // With no window, the default range of 0 to 100 is reported.
    if (const HWND bar = GetSafeHwnd()) ::SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    lower = range.iLow;
    upper = range.iHigh;
}

int CProgressCtrl::SetPos(int position) {
    int lower = 0;
    int upper = 0;
    GetRange(lower, upper);
    // With a range of 0 to 100, for example, SetPos(150) sets 100. The value returned is the
    // previous position.
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(std::clamp(position, lower, upper)), 0));
}

int CProgressCtrl::GetPos() const {
    const HWND bar = GetSafeHwnd();
    return bar != nullptr ? static_cast<int>(::SendMessageW(bar, PBM_GETPOS, 0, 0)) : 0;
}
