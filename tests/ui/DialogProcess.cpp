// A whole program for the tests that need one: the real main dialog run as
// the application runs it, or the real file chooser, headless. Message boxes
// are written to standard output instead of shown.
//
//   ui_dialog_process job FILE [LIMIT]
//                                  enciphers FILE; prints "running" once the
//                                  job works; LIMIT: a file size limit in
//                                  bytes, set after the program's start;
//                                  End is pressed once the job is over
//   ui_dialog_process idle         prints "ready" once the dialog is shown
//   ui_dialog_process choose FOLDER NAME
//                                  the chooser goes into FOLDER, then accepts
//                                  NAME; prints "chosen PATH"
//
// Prints "message TEXT" for each message box and "ended" when done; then,
// as the program does, ends by the termination signal it took, if any.

#include <sys/resource.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>

#include "cipher/ProgramProcess.h"
#include "platform/Afx.h"
#include "platform/testing/TestSeams.h"
#include "res/ResourceIds.h"
#include "res/ZenfilResources.h"
#include "ui/ZenfilDlg.h"

namespace {

class ProcessApp : public CWinApp {
public:
    ProcessApp() : CWinApp("Zenfil") {}
};

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void RunJob(CZenfilDlg& dialog, bool endAfterwards) {
    dialog.SendCommand(IDC_CHOICE);
    dialog.SendCommand(IDC_ENCRYPT);
    dialog.SendCommand(IDC_OPEN);
    dialog.GetDlgItem(IDC_KEY)->SetWindowText("Kľúč");
    // Runs inside the job's own event loop, so only while the job works.
    QTimer::singleShot(0, [] { Say("running"); });
    dialog.SendCommand(IDC_START);
    if (endAfterwards) dialog.SendCommand(IDC_END);
}

enum class Run {
    Idle,
    Job,
    JobThenEnd
};

int RunDialog(Run run, const std::string& file) {
    SetFileChooserHandler([file] { return std::optional<std::string>(file); });
    CZenfilDlg dialog;
    AfxGetApp()->m_pMainWnd = &dialog;
    SetModalDialogHook([&dialog, run](CDialog& shown) {
        if (&shown != &dialog) return;
        if (run == Run::Idle) {
            Say("ready");
        } else {
            RunJob(dialog, run == Run::JobThenEnd);
        }
    });
    dialog.DoModal();
    AfxGetApp()->m_pMainWnd = nullptr;
    return 0;
}

// Types into the chooser's name field and presses Enter, as a user does.
void EnterName(QFileDialog* chooser, const QString& name) {
    auto* field = chooser->findChild<QLineEdit*>("fileNameEdit");
    if (field == nullptr) return;
    field->setFocus();
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
}

int RunChooser(const QString& folder, const QString& name) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (chooser == nullptr) return;
        poll.stop();
        EnterName(chooser, folder);
        // The chooser lists a folder in the background; a name typed before
        // it has is not yet known to it.
        auto* listing = chooser->findChild<QFileSystemModel*>();
        if (QTest::qWaitFor([&] { return listing != nullptr && listing->rowCount(listing->index(folder)) > 0; })) {
            EnterName(chooser, name);
        }
        if (chooser->isVisible()) chooser->reject();
    });
    poll.start(10);
    CFileDialog chooser(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "All(*.*)|*.*||");
    chooser.DoModal();
    Say("chosen " + chooser.GetPathName().str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // As the program's own main does.
    PrepareProgramProcess();
    RouteProgramSignals();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ProcessApp app;
    QApplication qtApplication(argc, argv);
    InstallResources(ZenfilResources());
    SetMessageBoxHandler([](const CString& text, const CString&, UINT) {
        Say("message " + text.str());
        return IDOK;
    });
    const std::string mode = argc > 1 ? argv[1] : "";
    int result = 2;
    if (mode == "job" && argc == 4) {
        const rlimit limit{std::stoull(argv[3]), RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    }
    if (mode == "job" && (argc == 3 || argc == 4)) result = RunDialog(argc == 4 ? Run::JobThenEnd : Run::Job, argv[2]);
    if (mode == "idle") result = RunDialog(Run::Idle, "");
    if (mode == "choose" && argc == 4)
        result = RunChooser(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    Say("ended");
    if (const int signal = SignalThatEndsTheProgram()) EndBySignal(signal);
    return result;
}
