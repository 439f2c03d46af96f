#pragma once

#include "platform/Afx.h"

// The Slovak help: ten fixed lines and one painted button.
class CHelpSkDlg : public CDialog {
public:
    explicit CHelpSkDlg(CWnd* pParent = nullptr);

protected:
    const MessageMap& GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

private:
    CBrush m_brushBack;
};
