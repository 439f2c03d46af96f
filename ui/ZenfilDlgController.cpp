// The workflow of the main dialog: its buttons, the job and its outcome.

#include <optional>
#include <string>

#include "SourceFile.h"  // cipher/posix or cipher/windows
#include "cipher/FileJob.h"
#include "keycheck/KeyCheck.h"
#include "keycheck/KindDescription.h"
#include "lang/CliTextTable.h"
#include "lang/TextTable.h"
#include "lang/UiLanguage.h"
#include "platform/application/BackgroundRun.h"
#include "platform/controls/FieldSelection.h"
#include "platform/controls/VisibleText.h"
#include "platform/filechooser/ChosenFile.h"
#include "platform/windows/DeferredCall.h"
#include "res/ResourceIds.h"
#include "ui/ControllerState.h"
#include "ui/OutcomeMessage.h"
#include "ui/ZenfilDlg.h"

namespace {

constexpr const char* kBlank = " ";
constexpr const char* kAnyFileFilter = "All(*.*)|*.*||";

void EnableItem(CWnd& dialog, int id, BOOL enable) {
    if (CWnd* item = dialog.GetDlgItem(id)) item->EnableWindow(enable);
}

// The bare name, in the folder that was entered when the file was chosen:
// the output is made there, so the source must be the file beside it, even
// where the folder's full path meanwhile leads elsewhere (a folder swapped
// for a link by someone who may write its parent).
//
// A file that a file server holds under a lease opens only once the server
// lets go of it, which may take many seconds: the window stays alive
// meanwhile, and Escape or the close box ends the wait (JR_STOPPED). nullopt
// when the program is ending.
std::optional<SourceFile> OpenChosenSource() {
    const std::string name = g_strFileName.str();
    SourceFile source;
    const RunEnding ending =
        RunInBackground([&](std::stop_token stop) { source = SourceFile::Open(name, stop); }, [] {});
    if (ending == RunEnding::ProgramQuits) return std::nullopt;
    return source;
}

}  // namespace

void CZenfilDlg::OnChoice() {
    m_btnEncrypt.EnableWindow(TRUE);
    m_btnDecrypt.EnableWindow(TRUE);
    EnableItem(*this, IDC_OPEN, FALSE);
    EnableItem(*this, IDC_KEY, FALSE);
    EnableItem(*this, IDC_KEY_LABEL, FALSE);
    m_staticStatus.SetWindowText(kBlank);
    m_staticHint.SetWindowText(kBlank);
    m_btnStart.EnableWindow(FALSE);
    m_progress.SetPos(0);
    m_editPath.SetWindowText(kBlank);
}

void CZenfilDlg::OnEncrypt() {
    EnableItem(*this, IDC_KEY_LABEL, TRUE);
    EnableItem(*this, IDC_KEY, TRUE);
    EnableItem(*this, IDC_OPEN, TRUE);
    m_staticStatus.SetWindowText(g_textCurrent[TXT_CHOOSE_TO_ENCRYPT].c_str());
    m_staticHint.SetWindowText(g_textCurrent[TXT_THEN_ENTER_KEY].c_str());
    m_btnDecrypt.EnableWindow(FALSE);
    g_bEncryptMode = 1;
}

void CZenfilDlg::OnDecrypt() {
    m_btnEncrypt.EnableWindow(FALSE);
    EnableItem(*this, IDC_KEY, TRUE);
    EnableItem(*this, IDC_KEY_LABEL, TRUE);
    EnableItem(*this, IDC_OPEN, TRUE);
    m_staticStatus.SetWindowText(g_textCurrent[TXT_CHOOSE_TO_DECRYPT].c_str());
    m_staticHint.SetWindowText(g_textCurrent[TXT_THEN_ENTER_KEY].c_str());
    g_bEncryptMode = 0;
}

void CZenfilDlg::OnOpen() {
    CFileDialog chooser(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kAnyFileFilter, nullptr);
    chooser.DoModal();
    ShowChosenFile(chooser.GetPathName(), chooser.GetFileName());
}

// Where every choice of a file ends: the chooser, the command line, a drop.
void CZenfilDlg::ShowChosenFile(const CString& pathName, const CString& fileName) {
    g_strPathName = pathName;
    g_strFileName = fileName;
    m_btnStart.EnableWindow(TRUE);
    m_editPath.SetWindowText(g_strPathName);
}

// A file handed over from outside (command line, drop) chooses the direction
// too, from its name, so that only the key is left to type.
// A file dropped from a share or device that nothing has mounted here, or
// from a place no file system reaches: the user learns what to do instead.
void CZenfilDlg::RefuseFileWithoutPath(const std::string& address) {
    MessageBox(WithDetail(g_textCurrent[TXT_DROP_WITHOUT_PATH], VisibleInMessage(address)).c_str(), kMessageTitle,
               MB_ICONWARNING);
}

void CZenfilDlg::TakeFile(const std::string& path) {
    if (!NamesRegularFile(path)) {
        MessageBox(g_textCurrent[TXT_OPEN_ERROR].c_str(), kMessageTitle, MB_ICONWARNING);
        return;
    }
    const ChosenFile chosen = EnterFolderOf(path);
    OnChoice();
    if (chosen.fileName.str().starts_with(EncryptPrefix)) {
        OnDecrypt();
    } else {
        OnEncrypt();
    }
    ShowChosenFile(chosen.pathName, chosen.fileName);
    if (CWnd* key = GetDlgItem(IDC_KEY)) FocusWindow(*key);
}

void CZenfilDlg::OnStart() {
    const bool encrypting = g_bEncryptMode == 1;
    UpdateData(TRUE);
    // A job that does not end in success leaves the dialog as Start found it.
    const CString statusBefore = m_staticStatus.GetWindowText();
    const CString hintBefore = m_staticHint.GetWindowText();
    const int progressBefore = m_progress.GetPos();
    // One open serves the check and the job: the file the user was asked
    // about is the file deciphered, whatever its name holds meanwhile.
    std::optional<SourceFile> source = OpenChosenSource();
    if (!source) return;  // the program is ending
    if (source->Failure() == JR_STOPPED) {
        ShowJobOutcome(JobOutcome(JR_STOPPED), encrypting);
        return;
    }
    if (!encrypting && !DecipherDespiteKeyCheck(*source)) {
        // Nothing written, nothing changed: the key waits to be typed again.
        if (CWnd* key = GetDlgItem(IDC_KEY)) SelectWholeField(*key);
        return;
    }
    const std::optional<JobOutcome> ran = RunJob(encrypting, *source);
    if (!ran) return;  // the program is ending: nothing more to tell
    const JobOutcome& outcome = *ran;
    if (outcome != JR_DONE) {
        // Before the message, so that it stands over what Start found, as
        // the message of a job refused before it began does.
        m_staticStatus.SetWindowText(statusBefore);
        m_staticHint.SetWindowText(hintBefore);
        m_progress.SetPos(progressBefore);
        ShowJobOutcome(outcome, encrypting);
        return;
    }
    ShowJobOutcome(outcome, encrypting);
    m_staticHint.SetWindowText(kBlank);
    m_staticStatus.SetWindowText(kBlank);
    UpdateData(FALSE);
}

// The name of the file says what it holds; when the key would not turn its
// head into that, the user decides, before anything is written. Only a file
// the job would get as far as is checked: for the rest the job's own
// outcome tells what is wrong.
bool CZenfilDlg::DecipherDespiteKeyCheck(const SourceFile& source) {
    const KeyCheckResult check = CheckKeyOnFile(m_strKey.str(), source, g_strFileName.str());
    if (check.verdict != KeyVerdict::LooksWrong) return true;
    // Our own question, not one of the program's texts: where no language
    // is applied, it speaks the default language rather than nothing.
    const bool noTexts = g_textCurrent[TXT_KEY_SEEMS_WRONG].empty();
    const TextTable& texts = noTexts ? g_textSlovak : g_textCurrent;
    const UiLanguage language = noTexts ? UILANG_SLOVAK : g_nLanguage;
    const std::string question =
        check.expectedType.empty()
            ? texts[TXT_KEY_SEEMS_WRONG_UNNAMED]
            : WithDetail(texts[TXT_KEY_SEEMS_WRONG], VisibleInMessage(KindPhrase(check.expectedType, language)));
    return MessageBox(question.c_str(), kMessageTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// The job runs off the window's thread; the window shows its progress at
// a steady rate and takes no input but a request to stop. No result when a
// termination signal stopped the job.
std::optional<JobOutcome> CZenfilDlg::RunJob(bool encrypting, SourceFile& source) {
    m_jobProgress.Reset();
    m_runningStatusShown = false;
    // The key field takes no input while the job runs: the key is read
    // where it is, never copied.
    const std::string& key = m_strKey.str();
    const std::string fileName = g_strFileName.str();
    JobOutcome outcome;
    const RunEnding ending = RunInBackground(
        [&](std::stop_token stop) {
            outcome = encrypting ? RunEncryptJob(key, source, fileName, *this, stop)
                                 : RunDecryptJob(key, source, fileName, *this, stop);
        },
        [this] { ShowJobProgress(); });
    if (ending == RunEnding::ProgramQuits) return std::nullopt;
    return outcome;
}

void CZenfilDlg::ShowJobProgress() {
    if (m_jobProgress.Started() && !m_runningStatusShown) {
        const TextSlot running = g_bEncryptMode == 1 ? TXT_ENCRYPTING : TXT_DECRYPTING;
        m_staticStatus.SetWindowText(g_textCurrent[running].c_str());
        m_staticHint.SetWindowText(kBlank);
        m_runningStatusShown = true;
    }
    const int position = m_jobProgress.Position();
    if (position != JobProgress::kNoPosition && position != m_progress.GetPos()) {
        m_progress.SetRange(0, 100);
        m_progress.SetPos(position);
    }
}

void CZenfilDlg::ShowJobOutcome(const JobOutcome& outcome, bool encrypting) {
    const OutcomeMessage message = OutcomeMessageFor(outcome, encrypting, g_textCurrent, g_nLanguage);
    MessageBox(message.text.c_str(), kMessageTitle, message.style);
}

void CZenfilDlg::OnEnd() {
    CDialog::OnOK();
}

void CZenfilDlg::OnJobStarted() {
    m_jobProgress.MarkStarted();
}

void CZenfilDlg::OnJobProgress(int position) {
    m_jobProgress.Report(position);
}

void CZenfilDlg::OnJobProgressRun(int position, std::uint64_t /*count*/) {
    // The bar shows positions, not bytes: one note per run is all it needs.
    m_jobProgress.Report(position);
}
