#pragma once

#include <optional>
#include <string>

#include "SourceFile.h"  // cipher/posix or cipher/windows
#include "cipher/JobObserver.h"
#include "cipher/JobOutcome.h"
#include "lang/UiLanguage.h"
#include "platform/Afx.h"
#include "ui/JobProgress.h"

// The main dialog: the workflow Choice, Encrypt or Decrypt, Open, Start,
// End; the language of the interface; the program's look.
class CZenfilDlg : public CDialog, public IJobObserver {
public:
    explicit CZenfilDlg(CWnd* pParent = nullptr);

    // The file named on the command line: chosen as soon as the dialog
    // shows, as a dropped file is.
    void ChooseFileAtStart(std::string path) { m_fileAtStart = std::move(path); }

    // IJobObserver, called on the job's thread: they only note what the
    // window shows at its next tick.
    void OnJobStarted() override;
    void OnJobProgress(int position) override;
    void OnJobProgressRun(int position, std::uint64_t count) override;

protected:
    const MessageMap& GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Controller
    void OnChoice();
    void OnEncrypt();
    void OnDecrypt();
    void OnOpen();
    void OnStart();
    void OnEnd();

    // Language
    void RestoreLanguage();
    void ApplyLanguage(UiLanguage language);
    void SaveLanguage(UiLanguage language);
    void OnLangSlovak();
    void OnLangEnglish();
    void OnLangGerman();

    // Frame
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnContextMenu(CWnd* pWnd, CPoint pos);

    // Look and secondary dialogs
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnShowAbout();
    void OnShowHelp();

private:
    void AppendAboutToSystemMenu();
    void CreatePathFont();
    void ShowLanguageMenu(int menuId);
    void SetCaptionsFromCurrentTexts();
    void SwitchLanguage(UiLanguage language);
    bool DecipherDespiteKeyCheck(const SourceFile& source);
    std::optional<JobOutcome> RunJob(bool encrypting, SourceFile& source);
    void ShowJobProgress();
    void ShowJobOutcome(const JobOutcome& outcome, bool encrypting);
    void TakeFile(const std::string& path);
    void RefuseFileWithoutPath(const std::string& address);
    void ShowChosenFile(const CString& pathName, const CString& fileName);
    void NameControlsForScreenReaders();

protected:
    CFont m_fontPath;
    CStatic m_editPath;
    CProgressCtrl m_progress;
    CStatic m_staticStatus;
    CStatic m_staticHint;
    CButton m_btnStart;
    CButton m_btnDecrypt;
    CButton m_btnEncrypt;
    CString m_strKey;
    HICON m_hIcon;
    CBrush m_brushBack;

private:
    std::optional<std::string> m_fileAtStart;
    JobProgress m_jobProgress;
    bool m_runningStatusShown = false;
};
