// A whole program for the tests that need one: the real main dialog run as
// the application runs it, or the real file chooser, headless. Message boxes
// are written to standard output instead of shown.
//
//   ui_dialog_process job FILE     enciphers FILE; prints "running" once the
//                                  job works
//   ui_dialog_process idle         prints "ready" once the dialog is shown
//   ui_dialog_process choose FOLDER NAME
//                                  the chooser goes into FOLDER, then accepts
//                                  NAME; prints "chosen PATH"
//
// Prints "message TEXT" for each message box and "ended" when done.

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>

#include "platform/Afx.h"
#include "platform/TestSeams.h"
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

void StartJob(CZenfilDlg& dialog) {
    dialog.SendCommand(IDC_CHOICE);
    dialog.SendCommand(IDC_ENCRYPT);
    dialog.SendCommand(IDC_OPEN);
    dialog.GetDlgItem(IDC_KEY)->SetWindowText("Kľúč");
    // Runs inside the job's own event loop, so only while the job works.
    QTimer::singleShot(0, [] { Say("running"); });
    dialog.SendCommand(IDC_START);
}

int RunDialog(bool startJob, const std::string& file) {
    SetFileChooserHandler([file] { return std::optional<std::string>(file); });
    CZenfilDlg dialog;
    AfxGetApp()->m_pMainWnd = &dialog;
    SetModalDialogHook([&dialog, startJob](CDialog& shown) {
        if (&shown != &dialog) return;
        if (startJob) {
            StartJob(dialog);
        } else {
            Say("ready");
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
    if (mode == "job" && argc == 3) result = RunDialog(true, argv[2]);
    if (mode == "idle") result = RunDialog(false, "");
    if (mode == "choose" && argc == 4) result = RunChooser(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    Say("ended");
    return result;
}
