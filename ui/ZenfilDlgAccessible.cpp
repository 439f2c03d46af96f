// What a screen reader calls the main dialog's controls whose own text does
// not name them.

#include "lang/TextTable.h"
#include "res/ResourceIds.h"
#include "ui/ZenfilDlg.h"

void CZenfilDlg::NameControlsForScreenReaders() {
    // The key field is hidden text: its label says what it holds. The bar
    // has no text of its own; the status line above it says what is running.
    CWnd* keyField = GetDlgItem(IDC_KEY);
    CWnd* keyLabel = GetDlgItem(IDC_KEY_LABEL);
    if (keyField != nullptr && keyLabel != nullptr) keyField->SetAccessibleLabel(*keyLabel);
    if (CWnd* status = GetDlgItem(IDC_STATUS)) m_progress.SetAccessibleLabel(*status);
    m_editPath.SetAccessibleName(g_textCurrent[TXT_PATH_NAME].c_str());
}
