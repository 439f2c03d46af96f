/*
 * InitInstance runs the main dialog modally, handing it the command-line file first, then returns
 * FALSE so the application ends once the dialog closes.
 */
#include "app/ZenfilApp.h"

#include "ui/ZenfilDlg.h"

CZenfilApp g_theApp;

CZenfilApp::CZenfilApp() : CWinApp(nullptr) {}

const MessageMap& CZenfilApp::GetMessageMap() const {
    // clang-format off
    static const MessageMap map{CWinApp::GetMessageMap(), {
        OnCommand(ID_HELP, &CWinApp::OnHelp),
    }};
    // clang-format on
    return map;
}

BOOL CZenfilApp::InitInstance() {
    CZenfilDlg dialog;
    if (m_fileToOpen) dialog.ChooseFileAtStart(*m_fileToOpen);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    // The dialog is a local, so the pointer is cleared before it goes.
    m_pMainWnd = nullptr;
    return FALSE;
}
