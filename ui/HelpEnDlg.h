#pragma once

#include "platform/Afx.h"

// The English help: ten fixed lines and one painted button.
class CHelpEnDlg : public CDialog {
public:
    explicit CHelpEnDlg(CWnd* pParent = nullptr);

protected:
    const MessageMap& GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The one button carries the cancel id, yet every way out ends with OK.
    void OnCloseButton();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

private:
    CBrush m_brushBack;
};
