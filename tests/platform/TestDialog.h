#pragma once

// A dialog of the tests' own: one control of each kind, a menu, and a
// colour handler that paints its owner-drawn button the way the program's
// dialogs do.

#include <vector>

#include "platform/Afx.h"

inline constexpr int kTestDialogId = 900;
inline constexpr int kTestMenuId = 901;
inline constexpr int kOtherMenuId = 903;
inline constexpr int kTestBitmapId = 902;

inline constexpr int kLabelId = 10;
inline constexpr int kCentredId = 11;
inline constexpr int kPushId = 12;
inline constexpr int kOwnerDrawnId = 13;
inline constexpr int kFieldId = 14;
inline constexpr int kDisplayId = 15;
inline constexpr int kProgressId = 16;
inline constexpr int kPictureId = 17;
inline constexpr int kDisabledFieldId = 18;

inline constexpr int kMenuCommandId = 40001;

// Colours the handler answers with, one per kind, all distinct.
inline constexpr COLORREF kStaticText = RGB(255, 255, 0);
inline constexpr COLORREF kStaticBrush = RGB(0, 0, 0);
inline constexpr COLORREF kEditText = RGB(255, 0, 0);
inline constexpr COLORREF kEditBrush = RGB(0, 0, 128);
inline constexpr COLORREF kDialogBrush = RGB(0, 128, 0);
inline constexpr COLORREF kButtonFace = RGB(20, 20, 20);
inline constexpr COLORREF kButtonText = RGB(255, 255, 35);

// Installs the tests' resources; every suite calls it before it makes a dialog.
void InstallTestResources();

class CTestDlg : public CDialog {
public:
    explicit CTestDlg(CWnd* parent = nullptr, UINT templateId = kTestDialogId) : CDialog(templateId, parent) {}

    struct ColourRequest {
        UINT kind;
        int controlId;  // 0 for the dialog
    };

    CString m_strField;
    int m_nFieldLimit = 5;
    CProgressCtrl m_progress;
    CButton m_push;
    int m_pushClicks = 0;
    int m_okCalls = 0;
    int m_menuCommands = 0;
    std::vector<ColourRequest> m_colourRequests;
    std::function<void()> m_onPush;  // what a click of the push button runs
    bool m_paintOwnerDrawn = true;
    int m_contextMenuControl = -1;  // 0: the dialog itself
    CPoint m_contextMenuPoint{};

protected:
    const MessageMap& GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnPush();
    void OnMenuCommand();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

private:
    void PaintOwnerDrawnButton();

    CBrush m_staticBrush;
    CBrush m_editBrush;
    CBrush m_dialogBrush;
};
