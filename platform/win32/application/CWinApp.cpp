/*
 * Provides the application object and the message loop. The most recently constructed CWinApp
 * becomes the global instance that AfxGetApp returns. Its name defaults to the executable's file
 * name, without the extension and with a capital first letter. RunApplication registers the common
 * controls, lets the instance initialise, and then pumps messages until WM_QUIT.
 */
#include "platform/application/CWinApp.h"

#include <cwctype>
#include <map>

#include "platform/core/Resources.h"
#include "platform/win32/Win32Layer.h"

namespace {

CWinApp* g_app = nullptr;

std::string NameOfExecutable() {
    std::wstring path(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the number of characters written, so the resize trims the buffer
    // down to the path.
    path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name. For example, C:\Tools\app.exe gives App.
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos) name.erase(dot);
    if (!name.empty()) name[0] = static_cast<wchar_t>(std::towupper(name[0]));
    return Utf8(name);
}

}  // namespace

CWinApp::CWinApp(const char* appName) : m_appName(appName != nullptr ? appName : NameOfExecutable()) {
    // The pointer comes from the member string, so it stays valid for as long as this object
    // lives.
    m_pszAppName = m_appName.c_str();
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
    return FALSE;
}

HICON CWinApp::LoadIcon(UINT id) const {
    // Shared, never destroyed: the windows hold them until the program ends.
    static std::map<UINT, HICON> loaded;
    // operator[] makes a null slot for an unseen id. An id with no resource leaves that slot null,
    // so it is looked up again on the next call.
    HICON& icon = loaded[id];
    if (icon == nullptr) {
        const IconResource* resource = FindIconResource(static_cast<int>(id));
        if (resource == nullptr) return nullptr;
        icon = IconFromResource(*resource, ::GetSystemMetrics(SM_CXICON));
    }
    return icon;
}

const MessageMap& CWinApp::GetMessageMap() const {
    // clang-format off
    static const MessageMap map{CCmdTarget::GetMessageMap(), {
        OnCommand(ID_HELP, &CWinApp::OnHelp),
    }};
    // clang-format on
    return map;
}

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() {
    return g_app;
}

const char* AfxGetAppName() {
    static const std::string fallback = NameOfExecutable();
    return g_app != nullptr ? g_app->m_pszAppName : fallback.c_str();
}

int RunApplication(int, char**) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    CWinApp* app = AfxGetApp();
    // A missing app or a failed InitInstance ends the program with 0, without entering the loop.
    if (app == nullptr || !app->InitInstance()) return 0;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // After WM_QUIT, wParam holds the exit code that was passed to PostQuitMessage.
    return static_cast<int>(message.wParam);
}
