#pragma once

// Moving values between a dialog's controls and its members. A failed
// exchange is a value, not an exception: after Fail() the remaining steps of
// the exchange do nothing and UpdateData returns FALSE.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // Ends the exchange as failed and puts the focus on the last control.
    void Fail();
    bool HasFailed() const { return m_failed; }
    // The control with this id, remembered as the one a check refers to.
    CWnd* PrepareControl(int id);
    CWnd* LastControl() const { return m_lastControl; }

private:
    bool m_failed = false;
    CWnd* m_lastControl = nullptr;
};

// Binds the member to the control at the first exchange; later ones leave it.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// Load: limits the last exchanged field to nChars characters. Save: a longer
// value is reported ("Please enter no more than %1 characters.") and fails.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
