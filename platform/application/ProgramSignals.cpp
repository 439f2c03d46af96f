#include "platform/application/ProgramSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <csignal>

#include "platform/application/CWinApp.h"
#include "platform/windows/CWnd.h"

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGQUIT, SIGHUP};
// Enough for any popup or modal dialog stacked above the main window.
constexpr int kMostStackedWindows = 16;

int g_pipe[2] = {-1, -1};
std::function<void()>* g_stopHandler = nullptr;  // the window's thread only
bool g_quitRequested = false;
int g_endingSignal = 0;  // the first termination signal taken

extern "C" void WriteSignalToPipe(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

// Popups and the modal runs stacked above the main window are dismissed
// first, as Escape would; then the main window gets its close request.
void CloseProgramWindows() {
    for (int i = 0; i < kMostStackedWindows; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr || !popup->close()) break;
    }
    CWinApp* app = AfxGetApp();
    QWidget* main = app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->Widget() != nullptr
                        ? app->m_pMainWnd->Widget()->window()
                        : nullptr;
    for (int i = 0; i < kMostStackedWindows; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == main) break;
        modal->close();
        if (modal->isVisible()) break;  // it refused; the main window still gets its request
    }
    if (main != nullptr) {
        main->close();
    } else {
        QCoreApplication::quit();
    }
}

void TakeSignals() {
    unsigned char bytes[64];
    ssize_t got = 0;
    while ((got = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        if (g_endingSignal == 0) g_endingSignal = bytes[0];
    }
    if (g_stopHandler != nullptr) {
        g_quitRequested = true;
        (*g_stopHandler)();
        return;
    }
    CloseProgramWindows();
}

void WatchSignalPipe() {
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { TakeSignals(); });
}

void RouteTerminationSignal(int number) {
    struct sigaction previous {};
    if (::sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = WriteSignalToPipe;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the job's reads and writes go on undisturbed
    ::sigaction(number, &action, nullptr);
}

}  // namespace

void RouteProgramSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    for (const int number : kTerminationSignals) RouteTerminationSignal(number);
    // A signal that comes before the event loop waits in the pipe.
    qAddPreRoutine(WatchSignalPipe);
}

SignalStopScope::SignalStopScope(std::function<void()> onSignal) {
    g_stopHandler = new std::function<void()>(std::move(onSignal));
    g_quitRequested = false;
}

SignalStopScope::~SignalStopScope() {
    delete g_stopHandler;
    g_stopHandler = nullptr;
    if (g_quitRequested) QTimer::singleShot(0, QCoreApplication::instance(), [] { CloseProgramWindows(); });
}

bool SignalStopScope::QuitRequested() const {
    return g_quitRequested;
}

int SignalThatEndsTheProgram() {
    return g_endingSignal;
}
