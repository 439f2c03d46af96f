#pragma once

// The application: one instance, made before RunApplication starts it.

#include <string>

#include "platform/core/CCmdTarget.h"
#include "platform/core/WinTypes.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    // Without a name the executable's name, capitalised, is the name.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // FALSE ends the program; TRUE runs the event loop until it quits.
    virtual BOOL InitInstance();
    // The icon resource with all its images; shared, never destroyed.
    HICON LoadIcon(UINT id) const;

    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName;

    // F1: there is no help file to show. Public, so that a derived map can
    // bind it by its own name.
    void OnHelp();

protected:
    const MessageMap& GetMessageMap() const override;

private:
    std::string m_appName;
};

CWinApp* AfxGetApp();
// The application's name, also when no application object exists.
const char* AfxGetAppName();

// Creates the Qt application, runs InitInstance of the one CWinApp and
// returns the exit code.
int RunApplication(int argc, char** argv);
