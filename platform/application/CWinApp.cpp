/*
 * Holds the one application object in a global, names it, loads its icons and starts the program.
 * The constructor makes the latest CWinApp the instance that AfxGetApp returns. RunApplication
 * then makes the Qt application, sets up accessibility, style and font, and calls that object's
 * InitInstance, whose answer decides whether the event loop runs.
 */
#include "platform/application/CWinApp.h"

#include <QApplication>
#include <cctype>
#include <cerrno>
#include <map>
#include <memory>

#include "platform/accessibility/AccessibilityBus.h"
#include "platform/accessibility/AccessibleControls.h"
#include "platform/core/QtBridge.h"
#include "platform/core/Resources.h"
#include "platform/drawing/GdiObjects.h"
#include "platform/drawing/IconImages.h"

namespace {

CWinApp* g_app = nullptr;

// Uses glibc's short invocation name with its first letter upper-cased: run as "editor", the name
// is "Editor". An unknown name stays empty.
std::string NameOfExecutable() {
    std::string name = program_invocation_short_name != nullptr ? program_invocation_short_name : "";
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

}  // namespace

CWinApp::CWinApp(const char* appName) : m_appName(appName != nullptr ? appName : NameOfExecutable()) {
    // Points into the member string, so it stays valid for as long as this object lives.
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
    // A missing resource leaves an empty entry, so a later call looks it up again; found icons
    // live until the program ends.
    static std::map<UINT, std::unique_ptr<IconObject>> loaded;
    auto& icon = loaded[id];
    if (!icon) {
        const IconResource* resource = FindIconResource(static_cast<int>(id));
        if (resource == nullptr) return nullptr;
        icon = std::make_unique<IconObject>();
        for (const IconImage& image : resource->images) icon->images.push_back(ImageOfIcon(image));
    }
    return icon.get();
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

int RunApplication(int argc, char** argv) {
    // Called before the Qt application exists; the accessible interfaces go in right after it is
    // made, as their header requires.
    StayOnAccessibilityBus();
    QApplication application(argc, argv);
    InstallAccessibleInterfaces();
    // One style and one font everywhere, so the dialogs look alike on every
    // desktop and their layout follows the same metrics.
    QApplication::setStyle("Fusion");
    QApplication::setFont(DefaultGuiFont());
    CWinApp* app = AfxGetApp();
    // With no application object, or an InitInstance that returns FALSE (the default), the program
    // ends with exit code 0 and never enters the loop.
    if (app == nullptr || !app->InitInstance()) return 0;
    return QApplication::exec();
}
