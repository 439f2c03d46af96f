/*
 * Keeps a queue of actions for each window handle, and RunWhenShown posts kRunDeferredCalls to the
 * window for every action it adds. RunDeferredCallsOf runs a handle's queue and clears it, and
 * DropDeferredCallsOf discards it without running it. FocusWindow moves the keyboard focus, going
 * through the dialog when the parent is a registered window.
 */
#include "platform/windows/DeferredCall.h"

#include <map>
#include <vector>

#include "platform/win32/Win32Layer.h"
#include "platform/windows/CWnd.h"

namespace {

std::map<HWND, std::vector<std::function<void()>>>& Pending() {
    static std::map<HWND, std::vector<std::function<void()>>> pending;
    return pending;
}

}  // namespace

void RunWhenShown(CWnd& window, std::function<void()> action) {
    const HWND handle = window.GetSafeHwnd();
    if (handle == nullptr) return;
    Pending()[handle].push_back(std::move(action));
    ::PostMessageW(handle, kRunDeferredCalls, 0, 0);
}

void RunDeferredCallsOf(HWND window) {
    const auto found = Pending().find(window);
    if (found == Pending().end()) return;
    // The queue is moved out and its entry erased before any action runs, so an action that queues
    // more for the same window starts a new entry instead of changing the vector being walked.
    std::vector<std::function<void()>> actions = std::move(found->second);
    Pending().erase(found);
    for (const auto& action : actions) action();
}

void DropDeferredCallsOf(HWND window) {
    Pending().erase(window);
}

void FocusWindow(CWnd& window) {
    const HWND handle = window.GetSafeHwnd();
    if (handle == nullptr) return;
    // Within a dialog the dialog manager moves the focus, so that the
    // default button follows it.
    const HWND dialog = ::GetParent(handle);
    if (dialog != nullptr && WindowOfHandle(dialog) != nullptr) {
        ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(handle), TRUE);
    } else {
        ::SetFocus(handle);
    }
}
