// The About box and the help of the current language, opened from the main
// dialog's menus and its system menu.

#include "lang/UiLanguage.h"
#include "res/ResourceIds.h"
#include "ui/AboutDlg.h"
#include "ui/HelpDeDlg.h"
#include "ui/HelpEnDlg.h"
#include "ui/HelpSkDlg.h"
#include "ui/ZenfilDlg.h"

void CZenfilDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_SYS_ABOUT) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CZenfilDlg::OnShowAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CZenfilDlg::OnShowHelp() {
    switch (g_nLanguage) {
    case UILANG_SLOVAK: {
        CHelpSkDlg help;
        help.DoModal();
        break;
    }
    case UILANG_ENGLISH: {
        CHelpEnDlg help;
        help.DoModal();
        break;
    }
    case UILANG_GERMAN: {
        CHelpDeDlg help;
        help.DoModal();
        break;
    }
    case UILANG_NONE:
        break;
    }
}
