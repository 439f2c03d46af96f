#pragma once

#include <optional>
#include <string>

#include "platform/Afx.h"

// The application: runs the main dialog and ends when it closes.
class CZenfilApp : public CWinApp {
public:
    CZenfilApp();
    BOOL InitInstance() override;

    // The file given on the command line, chosen once the dialog shows.
    std::optional<std::string> m_fileToOpen;

protected:
    const MessageMap& GetMessageMap() const override;
};

extern CZenfilApp g_theApp;
