#include "platform/application/ProgramSignals.h"

// A windowed program on Windows gets no termination signals: the session's
// end and the task manager close its windows, which stops a job as the
// close box does.
void RouteProgramSignals() {}

int SignalThatEndsTheProgram() {
    return 0;
}

SignalStopScope::SignalStopScope(std::function<void()>) {}
SignalStopScope::~SignalStopScope() = default;

bool SignalStopScope::QuitRequested() const {
    return false;
}
