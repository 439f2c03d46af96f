#include "platform/testing/TestSeams.h"

#include <utility>

#include "platform/windows/Seams.h"

void SetMessageBoxHandler(std::function<int(const CString&, const CString&, UINT)> handler) {
    MessageBoxHandler() = std::move(handler);
}
void SetFileChooserHandler(std::function<std::optional<std::string>()> handler) {
    FileChooserHandler() = std::move(handler);
}
void SetModalDialogHook(std::function<void(CDialog&)> hook) {
    ModalDialogHook() = std::move(hook);
}
void SetBeepHandler(std::function<void()> handler) {
    BeepHandler() = std::move(handler);
}
