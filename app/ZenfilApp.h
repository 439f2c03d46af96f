#pragma once

#include "platform/Afx.h"

// The application: runs the main dialog and ends when it closes.
class CZenfilApp : public CWinApp {
public:
    CZenfilApp();
    BOOL InitInstance() override;

protected:
    const MessageMap& GetMessageMap() const override;
};

extern CZenfilApp g_theApp;
