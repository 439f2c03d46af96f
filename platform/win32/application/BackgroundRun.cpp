/*
 * Runs a job on a worker thread while the calling thread keeps pumping window messages, calling
 * tick about every 33 ms and once more after the job ends. Escape, Alt+F4, a click on a close box
 * or a system close command asks the worker to stop through its stop token. All other keyboard and
 * mouse input is swallowed.
 */
#include "platform/application/BackgroundRun.h"

#include <atomic>
#include <thread>

#include "platform/win32/Win32Layer.h"

namespace {

constexpr DWORD kTickMilliseconds = 33;

bool AsksToStop(const MSG& message) {
    switch (message.message) {
    case WM_KEYDOWN:
        return message.wParam == VK_ESCAPE;
    case WM_SYSKEYDOWN:
        return message.wParam == VK_F4;
    case WM_NCLBUTTONDOWN:
        return message.wParam == HTCLOSE;
    default:
        return false;
    }
}

// Input of every kind is swallowed; a window may still be moved by its
// title bar, and it repaints and answers the desktop.
bool IsSwallowed(const MSG& message) {
    const UINT id = message.message;
    if (id >= WM_KEYFIRST && id <= WM_KEYLAST) return true;
    if (id >= WM_MOUSEFIRST && id <= WM_MOUSELAST) return true;
    // Non-client mouse messages pass only over the caption, so a window can still be dragged by
    // its title bar.
    if (id >= WM_NCMOUSEMOVE && id <= WM_NCXBUTTONDBLCLK) return message.wParam != HTCAPTION;
    return false;
}

}  // namespace

RunEnding RunInBackground(const std::function<void(std::stop_token)>& work, const std::function<void()>& tick) {
    std::atomic<bool> done{false};
    std::jthread worker([&](std::stop_token stop) {
        work(stop);
        done = true;
    });
    while (!done) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kTickMilliseconds, QS_ALLINPUT);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            if (AsksToStop(message)) worker.request_stop();
            if (IsSwallowed(message)) continue;
            // A close request that bypasses input (the task bar) stops too.
            if (message.message == WM_SYSCOMMAND && (message.wParam & 0xFFF0) == SC_CLOSE) {
                worker.request_stop();
                continue;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        tick();
    }
    // The worker has already set done, so join returns once its lambda ends; the last tick shows
    // the final state.
    worker.join();
    tick();
    return RunEnding::Finished;
}
