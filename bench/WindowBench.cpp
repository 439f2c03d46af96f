// What the window costs a job, measured as a person meets it: the program
// started without arguments on a desktop of the benchmark's own (Xvfb and
// openbox), the direction chosen and the file picked through the file
// chooser by keys, the key typed, a pause, then Start by Alt+S; the clock
// runs from the key press until the message box appears on the desktop.
// Against it: the same job in a fresh zenfil-cli process after the same
// pause. Each side's 1 KiB job is taken off as its fixed cost (process
// start, key presses, the message box), so what remains is the time the
// 1 GiB costs. Rounds alternate; medians.
//
//   window_bench [pause seconds [rounds]]   6 s and 5 rounds unless given;
//                                           needs about 2.5 GiB in /dev/shm

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/ChildProgram.h"
#include "bench/InterruptWatch.h"
#include "bench/Median.h"
#include "bench/XDesktop.h"

namespace {

constexpr std::uint64_t kLargeSize = std::uint64_t{1} << 30;
constexpr std::uint64_t kSmallSize = 1024;
constexpr int kDefaultRounds = 5;
constexpr int kDefaultPauseSeconds = 6;
constexpr const char* kKey = "Kľúč k súboru";
constexpr const char* kKeyFile = "bench.key";
constexpr const char* kLarge = "large.bin";
constexpr const char* kSmall = "small.bin";

void Pause(std::chrono::seconds pause) {
    const auto end = Clock::now() + pause;
    while (!g_interrupted && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

double SecondsBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

std::string OutputOf(const std::string& source) {
    return "koD_" + source;
}

bool OutputIsWhole(const std::string& source, std::uint64_t size) {
    struct stat status {};
    return ::stat(OutputOf(source).c_str(), &status) == 0 && static_cast<std::uint64_t>(status.st_size) == size;
}

// The program as a person uses it, on the benchmark's desktop.
class WindowSession {
public:
    WindowSession(XDesktop& desktop, const std::string& folder) : m_desktop(desktop), m_folder(folder) {}

    bool Open() {
        std::vector<std::string> environment = m_desktop.Environment();
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back("XDG_CONFIG_HOME=" + m_folder);  // the language stays out of the user's settings
        m_desktop.Forget();
        m_program = std::make_unique<ChildProgram>(std::vector<std::string>{ZENFIL_PATH}, environment);
        if (!m_desktop.WaitForNextWindow()) return false;
        const auto main = m_desktop.WaitForKeyboardAt([](unsigned long) { return true; });
        if (!main) return false;
        m_mainWindow = *main;
        // Choice, then Encrypt (the Slovak letters: the language of a first start).
        return m_desktop.PressKeys({"alt+v", "alt+z"});
    }

    // The chooser opened by Alt+O, the file's path typed into its name field.
    bool Choose(const std::string& file) {
        m_desktop.Forget();
        if (!m_desktop.PressKeys({"alt+o"})) return false;
        const auto chooser = m_desktop.WaitForNextWindow();
        if (!chooser || !m_desktop.Type(m_folder + "/" + file) || !m_desktop.PressKeys({"Return"})) return false;
        if (!m_desktop.WaitUntilGone(chooser->window) || !KeyboardBack()) return false;
        if (m_keyTyped) return true;
        // The focus is back on Choice; two steps on, past End, is the key.
        m_keyTyped = m_desktop.PressKeys({"Tab", "Tab"}) && m_desktop.Type(kKey);
        return m_keyTyped;
    }

    // From Alt+S to the message box; the box is closed again afterwards.
    std::optional<double> Start() {
        m_desktop.Forget();
        const auto pressed = Clock::now();
        const std::unique_ptr<ChildProgram> press = m_desktop.PressKeyAsync("alt+s");
        const auto box = m_desktop.WaitForNextWindow();
        if (!box || press->WaitForExit() != 0) return std::nullopt;
        if (!m_desktop.PressKeys({"Return"}) || !m_desktop.WaitUntilGone(box->window) || !KeyboardBack()) {
            return std::nullopt;
        }
        return SecondsBetween(pressed, box->when);
    }

private:
    // Keys sent before the dialog has the keyboard again would be lost.
    bool KeyboardBack() {
        return m_desktop.WaitForKeyboardAt([this](unsigned long window) { return window == m_mainWindow; }).has_value();
    }

    XDesktop& m_desktop;
    std::string m_folder;
    std::unique_ptr<ChildProgram> m_program;
    unsigned long m_mainWindow = 0;
    bool m_keyTyped = false;
};

std::optional<double> TimeThroughWindow(WindowSession& window, const std::string& source, std::uint64_t size,
                                        std::chrono::seconds pause) {
    if (!window.Choose(source)) return std::nullopt;
    std::remove(OutputOf(source).c_str());
    Pause(pause);
    const std::optional<double> seconds = window.Start();
    if (!seconds || !OutputIsWhole(source, size)) return std::nullopt;
    return seconds;
}

std::optional<double> TimeFreshProcess(const std::string& source, std::uint64_t size, std::chrono::seconds pause) {
    std::remove(OutputOf(source).c_str());
    Pause(pause);
    const auto start = Clock::now();
    if (!RunToSuccess({ZENFIL_CLI_PATH, "-q", "--key-file", kKeyFile, "encrypt", source})) return std::nullopt;
    const auto end = Clock::now();
    if (!OutputIsWhole(source, size)) return std::nullopt;
    return SecondsBetween(start, end);
}

struct Figures {
    std::vector<double> windowLarge, windowSmall, jobLarge, jobSmall;
};

// One round: each side, each size, in turn, each after the same pause.
bool RunRound(WindowSession& window, std::chrono::seconds pause, Figures& figures) {
    const struct {
        std::function<std::optional<double>()> measure;
        std::vector<double>& into;
    } steps[] = {
        {[&] { return TimeThroughWindow(window, kLarge, kLargeSize, pause); }, figures.windowLarge},
        {[&] { return TimeFreshProcess(kLarge, kLargeSize, pause); }, figures.jobLarge},
        {[&] { return TimeThroughWindow(window, kSmall, kSmallSize, pause); }, figures.windowSmall},
        {[&] { return TimeFreshProcess(kSmall, kSmallSize, pause); }, figures.jobSmall},
    };
    for (const auto& step : steps) {
        const std::optional<double> seconds = step.measure();
        if (!seconds) return false;
        step.into.push_back(*seconds);
    }
    return true;
}

void Report(const Figures& figures) {
    const double windowFixed = Median(figures.windowSmall);
    const double jobFixed = Median(figures.jobSmall);
    const double window = Median(figures.windowLarge) - windowFixed;
    const double job = Median(figures.jobLarge) - jobFixed;
    std::printf("Medians of %zu rounds:\n", figures.windowLarge.size());
    std::printf("  window, Alt+S to message box:  1 GiB %.3f s, 1 KiB %.3f s, the 1 GiB's own %.3f s\n",
                Median(figures.windowLarge), windowFixed, window);
    std::printf("  zenfil-cli, fresh process:     1 GiB %.3f s, 1 KiB %.3f s, the 1 GiB's own %.3f s\n",
                Median(figures.jobLarge), jobFixed, job);
    std::printf("Window / job (target at most 1.1): %.3f\n", window / job);
}

int Run(std::chrono::seconds pause, int rounds) {
    if (const auto missing = XDesktop::MissingProgram()) {
        std::printf("window_bench: skipped, %s is not installed (see scripts/install-packages.sh)\n", missing->c_str());
        return 0;
    }
    BenchFolder folder;
    if (!folder.IsReady()) {
        std::fprintf(stderr, "window_bench: cannot make a folder in /dev/shm\n");
        return 1;
    }
    std::ofstream(kKeyFile) << kKey << '\n';
    // zenfil-cli takes only a key file that no one else may read.
    std::filesystem::permissions(kKeyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    if (!WriteRandomFile(kLarge, kLargeSize) || !WriteRandomFile(kSmall, kSmallSize)) {
        std::fprintf(stderr, "window_bench: cannot write the files in %s\n", folder.Path().c_str());
        return 1;
    }
    XDesktop desktop(g_interrupted);
    if (!desktop.Start()) {
        std::fprintf(stderr, "window_bench: the X server or the window manager did not start\n");
        return 1;
    }
    WindowSession window(desktop, folder.Path());
    if (!window.Open()) {
        std::fprintf(stderr, "window_bench: the program's window did not appear\n");
        return 1;
    }
    std::printf("Encrypting 1 GiB and 1 KiB in /dev/shm, %lld s pause before each Start, %d rounds, alternating\n",
                static_cast<long long>(pause.count()), rounds);
    Figures figures;
    for (int round = 0; round < rounds && !g_interrupted; ++round) {
        if (!RunRound(window, pause, figures)) {
            if (g_interrupted) break;
            std::fprintf(stderr, "window_bench: a job or a step of the desktop failed in round %d\n", round + 1);
            return 1;
        }
        std::printf("  round %d: window %.3f s / %.3f s, zenfil-cli %.3f s / %.3f s (1 GiB / 1 KiB)\n", round + 1,
                    figures.windowLarge.back(), figures.windowSmall.back(), figures.jobLarge.back(),
                    figures.jobSmall.back());
        std::fflush(stdout);
    }
    if (g_interrupted || figures.windowLarge.empty()) return 1;
    Report(figures);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    WatchInterrupts();
    const int pause = argc > 1 ? std::atoi(argv[1]) : kDefaultPauseSeconds;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultRounds;
    return Run(std::chrono::seconds(pause), rounds);
}
