#pragma once

#include "platform/Afx.h"

// The German help: ten fixed lines and one painted button.
class CHelpDeDlg : public CDialog {
public:
    explicit CHelpDeDlg(CWnd* pParent = nullptr);

protected:
    const MessageMap& GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

private:
    CBrush m_brushBack;
};
