#pragma once

// While a long job runs: the windows keep repainting, but take no input
// except a request to stop the job.

#include <functional>

// While alive, user input to every window of the program (mouse, keys,
// wheel, close requests) is swallowed. Nothing is greyed. Escape, Alt+F4 and
// a close request of a window (the close box, the window manager) are
// swallowed too, but each also calls onStopRequest, when there is one.
class BusyScope {
public:
    explicit BusyScope(std::function<void()> onStopRequest = {});
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    class InputSwallower;
    InputSwallower* m_swallower = nullptr;
};
