#include "platform/controls/FileDrops.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <map>
#include <utility>

#include "platform/win32/Win32Layer.h"
#include "platform/windows/CWnd.h"

namespace {

struct DropTarget {
    std::function<void(const std::string&)> onDrop;
    std::function<void(const std::string&)> onUnreachable;
};

std::map<HWND, DropTarget>& DropTargets() {
    static std::map<HWND, DropTarget> targets;
    return targets;
}

}  // namespace

void AcceptSingleFileDrops(CWnd& window, std::function<void(const std::string& path)> onDrop,
                           std::function<void(const std::string& address)> onUnreachable) {
    const HWND handle = window.GetSafeHwnd();
    if (handle == nullptr) return;
    DropTargets()[handle] = DropTarget{std::move(onDrop), std::move(onUnreachable)};
    ::DragAcceptFiles(handle, TRUE);
}

// Explorer has already let go of the drag: a drop of several files, or one
// on a dialog waiting for a modal run, is refused with a beep.
void TakeDroppedFiles(HWND dialog, HDROP drop) {
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::wstring path;
    if (count == 1) {
        path.resize(::DragQueryFileW(drop, 0, nullptr, 0) + 1);
        path.resize(::DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    }
    ::DragFinish(drop);
    const auto target = DropTargets().find(dialog);
    if (target == DropTargets().end() || path.empty() || !::IsWindowEnabled(dialog)) {
        ::MessageBeep(MB_OK);
        return;
    }
    target->second.onDrop(Utf8(path));
}

void ForgetFileDropsOf(HWND dialog) {
    DropTargets().erase(dialog);
}
