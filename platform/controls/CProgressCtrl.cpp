/*
 * Drives the QProgressBar behind a CWnd. Without one, every setter does nothing and every reading
 * is 0.
 */
#include "platform/controls/CProgressCtrl.h"

#include <QProgressBar>
#include <algorithm>

namespace {
QProgressBar* BarOf(const CWnd& window) {
    return qobject_cast<QProgressBar*>(window.Widget());
}
}  // namespace

void CProgressCtrl::SetRange(short lower, short upper) {
    // A reversed range collapses onto lower: SetRange(10, 5) gives 10..10.
    if (QProgressBar* bar = BarOf(*this)) bar->setRange(lower, std::max(lower, upper));
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    QProgressBar* bar = BarOf(*this);
    lower = bar != nullptr ? bar->minimum() : 0;
    upper = bar != nullptr ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int position) {
    QProgressBar* bar = BarOf(*this);
    if (bar == nullptr) return 0;
    const int previous = bar->value();
    // Qt ignores a value outside the range; the bar clamps it.
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    bar->update();
    return previous;
}

int CProgressCtrl::GetPos() const {
    QProgressBar* bar = BarOf(*this);
    return bar != nullptr ? bar->value() : 0;
}
