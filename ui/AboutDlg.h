#pragma once

#include "platform/Afx.h"

// The About box: name, version, picture and the dedication of the current
// language.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    const MessageMap& GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

private:
    CBrush m_brushBack;
};
