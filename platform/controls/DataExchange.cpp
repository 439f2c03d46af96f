/*
 * Moves text between a dialog's controls and its CString members, checks lengths and binds
 * controls. Each step asks PrepareControl for its control, which becomes the one that a later
 * check or failure refers to.
 */
#include "platform/controls/DataExchange.h"

#include <string>

#include "platform/application/CWinApp.h"
#include "platform/controls/FieldLimit.h"
#include "platform/controls/FieldSelection.h"
#include "platform/windows/CWnd.h"

void CDataExchange::Fail() {
    m_failed = true;
    if (m_lastControl != nullptr) SelectWholeField(*m_lastControl);
}

CWnd* CDataExchange::PrepareControl(int id) {
    // Remembered even when not found, so a check that follows a missing control has no field to
    // select.
    m_lastControl = m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    return m_lastControl;
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    // An already attached control is left alone, so only the first exchange binds it.
    if (pDX->HasFailed() || control.IsAttached()) return;
    if (CWnd* item = pDX->PrepareControl(id)) control.AttachToWindowOf(*item);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    if (pDX->HasFailed()) return;
    CWnd* field = pDX->PrepareControl(id);
    if (field == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        field->GetWindowText(value);
    } else {
        field->SetWindowText(value);
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->HasFailed()) return;
    if (!pDX->m_bSaveAndValidate) {
        if (CWnd* field = pDX->LastControl()) LimitFieldCharacters(*field, nChars);
        return;
    }
    // A value of exactly nChars passes.
    if (value.CharacterCount() <= nChars) return;
    std::string text = "Please enter no more than %1 characters.";
    // With nChars 20, the warning reads "Please enter no more than 20 characters."
    text.replace(text.find("%1"), 2, std::to_string(nChars));
    pDX->m_pDlgWnd->MessageBox(text.c_str(), AfxGetAppName(), MB_OK | MB_ICONWARNING);
    pDX->Fail();
}
