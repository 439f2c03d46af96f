/*
 * Default run reporting: OnJobProgress once per byte, none when count is 0.
 */
#include "cipher/JobObserver.h"

void IJobObserver::OnJobProgressRun(int position, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) OnJobProgress(position);
}
