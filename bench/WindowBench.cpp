// What the window costs a job: the encrypt job alone on a 1 GiB file in
// /dev/shm against the same job started from the real main dialog (shown
// offscreen), from the press of Start to its message box. Several runs of
// each, alternating, and their medians.
//
//   window_bench            needs about 2 GiB in /dev/shm

#include <sys/resource.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/Median.h"
#include "cipher/FileJob.h"
#include "platform/Afx.h"
#include "platform/testing/TestSeams.h"
#include "res/ResourceIds.h"
#include "res/ZenfilResources.h"
#include "ui/ZenfilDlg.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kFileSize = std::uint64_t{1} << 30;
constexpr int kRounds = 7;
constexpr const char* kKey = "Kľúč k súboru";
constexpr const char* kSource = "source.bin";
constexpr const char* kOutput = "koD_source.bin";

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void NoteInterrupt(int) {
    g_interrupted = 1;
}

// An interrupted run ends after the current job, so the folder and its
// gigabytes are still removed.
void EndCleanlyOnInterrupt() {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = NoteInterrupt;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
}

class BenchApp : public CWinApp {
public:
    BenchApp() : CWinApp("Zenfil") {}
};

class NoObserver : public IJobObserver {
public:
    void OnJobStarted() override {}
    void OnJobProgress(int) override {}
    void OnJobProgressRun(int, std::uint64_t) override {}
};

double SecondsBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

// CPU time of the calling thread: during a run through the dialog, what the
// window itself spends while the job works on its own thread. Unlike the
// wall-clock figures it hardly depends on what else the machine does.
double ThreadCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::optional<double> TimeJobAlone(const std::string& path) {
    std::remove(kOutput);
    NoObserver observer;
    const auto start = Clock::now();
    const JobResult result = RunEncryptJob(kKey, path, kSource, observer);
    const auto end = Clock::now();
    if (result != JR_DONE) return std::nullopt;
    return SecondsBetween(start, end);
}

// Start pressed on the dialog; the clock stops when the message box opens.
struct DialogRun {
    double seconds;
    double windowCpuSeconds;
};

std::optional<DialogRun> TimeThroughDialog(CZenfilDlg& dialog, std::optional<Clock::time_point>& messageShown,
                                           std::string& messageText) {
    std::remove(kOutput);
    messageShown.reset();
    const double cpuBefore = ThreadCpuSeconds();
    const auto start = Clock::now();
    dialog.SendCommand(IDC_START);
    const double cpuAfter = ThreadCpuSeconds();
    if (!messageShown || messageText != g_textCurrent[TXT_ENCRYPTED]) return std::nullopt;
    return DialogRun{SecondsBetween(start, *messageShown), cpuAfter - cpuBefore};
}

}  // namespace

int main(int argc, char** argv) {
    EndCleanlyOnInterrupt();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchFolder folder;
    if (!folder.IsReady()) {
        std::fprintf(stderr, "window_bench: cannot make a folder in /dev/shm\n");
        return 1;
    }
    // The dialog remembers its language; not in the user's own settings.
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    BenchApp app;
    QApplication qtApplication(argc, argv);
    InstallResources(ZenfilResources());
    const std::string path = folder.Path() + "/" + kSource;
    if (!WriteRandomFile(kSource, kFileSize)) {
        std::fprintf(stderr, "window_bench: cannot write %s\n", path.c_str());
        return 1;
    }

    std::optional<Clock::time_point> messageShown;
    std::string messageText;
    SetMessageBoxHandler([&](const CString& text, const CString&, UINT) {
        messageShown = Clock::now();
        messageText = text.str();
        return IDOK;
    });
    SetFileChooserHandler([&] { return std::optional<std::string>(path); });
    CZenfilDlg dialog;
    dialog.CreateModeless();
    dialog.SendCommand(IDC_CHOICE);
    dialog.SendCommand(IDC_ENCRYPT);
    dialog.SendCommand(IDC_OPEN);
    dialog.GetDlgItem(IDC_KEY)->SetWindowText(kKey);
    QApplication::processEvents();

    std::printf("Encrypting a %llu MiB file in /dev/shm, %d rounds, alternating\n",
                static_cast<unsigned long long>(kFileSize >> 20), kRounds);
    std::vector<double> alone;
    std::vector<double> windowed;
    std::vector<double> windowCpu;
    for (int round = 0; round < kRounds && !g_interrupted; ++round) {
        const std::optional<double> job = TimeJobAlone(path);
        const std::optional<DialogRun> window = TimeThroughDialog(dialog, messageShown, messageText);
        if (!job || !window) {
            std::fprintf(stderr, "window_bench: a job failed\n");
            return 1;
        }
        alone.push_back(*job);
        windowed.push_back(window->seconds);
        windowCpu.push_back(window->windowCpuSeconds);
        std::printf("  round %d: job alone %.3f s, Start to message box %.3f s (window's thread busy %.3f s)\n",
                    round + 1, *job, window->seconds, window->windowCpuSeconds);
    }
    if (g_interrupted || alone.empty()) return 1;
    const double jobMedian = Median(alone);
    const double windowMedian = Median(windowed);
    std::printf("Median job alone:             %.3f s\n", jobMedian);
    std::printf("Median Start to message box:  %.3f s\n", windowMedian);
    std::printf("Window / job alone:           %.3f (target at most 1.1)\n", windowMedian / jobMedian);
    std::printf("Window's thread busy:         %.3f s of CPU per run (median)\n", Median(windowCpu));
    SetMessageBoxHandler(nullptr);
    SetFileChooserHandler(nullptr);
    return 0;
}
