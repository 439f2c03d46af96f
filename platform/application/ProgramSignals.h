#pragma once

// The signals that ask the program to end (SIGTERM, SIGINT, SIGQUIT, SIGHUP) are
// handled in the event loop, never by work inside a signal handler: outside
// a job they close the program's windows as the close box does; during a job
// they stop it first, and the program ends once it has stopped. SIGXFSZ is
// ignored, so a file size limit makes a write fail instead of killing the
// program with its temporary file left behind.

#include <functional>

// Call once at start, before or after the Qt application is made. A signal
// that the environment already ignores (nohup) stays ignored.
void RouteProgramSignals();

// The first termination signal the program took, 0 when none came. The
// program ends by it once its windows are closed (EndBySignal), so that
// whoever started it learns why it ended.
int SignalThatEndsTheProgram();

// For the layer: while alive, a termination signal calls onSignal instead of
// closing the windows; they are closed once the scope is gone.
class SignalStopScope {
public:
    explicit SignalStopScope(std::function<void()> onSignal);
    ~SignalStopScope();
    SignalStopScope(const SignalStopScope&) = delete;
    SignalStopScope& operator=(const SignalStopScope&) = delete;

    // A termination signal arrived while the scope was alive.
    bool QuitRequested() const;
};
