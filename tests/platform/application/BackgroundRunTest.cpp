// Long work off the window's thread: the window stays alive, takes no input
// but a request to stop, and sees the work's last state at the end.
#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "TestDialog.h"
#include "platform/application/BackgroundRun.h"

namespace {

using namespace std::chrono_literals;

// Long enough for any loaded machine; a window that never answers fails
// the test instead of hanging it.
constexpr auto kPatience = 10s;

// Polls every millisecond. It returns true as soon as the condition holds, or false once kPatience
// has passed without it.
template <typename Condition>
bool WaitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class PaintCounter : public QObject {
public:
    // The count is atomic because the work thread reads it inside WaitFor while the window thread
    // adds to it.
    std::atomic<int> paints{0};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Events are passed on unchanged, so the label still paints normally.
        return QObject::eventFilter(watched, event);
    }
};

TEST(BackgroundRunTest, TheWindowRepaintsWhileTheWorkRunsAndTheLastTickSeesItsEnd) {
    InstallTestResources();
    CTestDlg dialog;
    ASSERT_TRUE(dialog.CreateModeless());
    // Pending events are handled before the filter is installed, so paints from the first show are
    // not counted. Only a later repaint, after a tick changes the text, counts.
    QCoreApplication::processEvents();
    PaintCounter labelPaints;
    dialog.GetDlgItem(kLabelId)->Widget()->installEventFilter(&labelPaints);

    std::atomic<int> reported{0};
    std::thread::id workThread;
    bool repaintedMeanwhile = false;
    int ticks = 0;
    int lastShown = -1;
    // The first lambda runs on another thread, and the second is the tick run on the window's
    // side. The work blocks until the label repaints, which happens only if the window keeps
    // handling events while RunInBackground waits.
    const RunEnding ending = RunInBackground(
        [&](std::stop_token) {
            workThread = std::this_thread::get_id();
            // The value is reported before the wait, so ticks during the wait show "at 1" and
            // cause the repaint the work is waiting for.
            reported = 1;
            repaintedMeanwhile = WaitFor([&] { return labelPaints.paints > 0; });
            reported = 2;
        },
        [&] {
            ++ticks;
            lastShown = reported;
            dialog.GetDlgItem(kLabelId)->SetWindowText(("at " + std::to_string(lastShown)).c_str());
        });

    EXPECT_EQ(ending, RunEnding::Finished);
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_TRUE(repaintedMeanwhile) << "the label changed by a tick must repaint while the work runs";
    // At least one tick is expected during the wait and one after the work ends.
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(lastShown, 2) << "the last tick comes after the work's last report";
}

struct StopRequest {
    const char* name;
    std::function<void(QWindow*)> send;
};

TEST(BackgroundRunTest, OnlyARequestToStopGetsThroughWhileBusy) {
    const StopRequest requests[] = {
        {"Escape", [](QWindow* window) { QTest::keyClick(window, Qt::Key_Escape); }},
        {"Alt+F4", [](QWindow* window) { QTest::keyClick(window, Qt::Key_F4, Qt::AltModifier); }},
        {"close box", [](QWindow* window) { QCoreApplication::postEvent(window, new QCloseEvent()); }},
    };
    InstallTestResources();
    for (const StopRequest& request : requests) {
        SCOPED_TRACE(request.name);
        CTestDlg dialog;
        ASSERT_TRUE(dialog.CreateModeless());
        QWidget* push = dialog.GetDlgItem(kPushId)->Widget();
        QWindow* window = dialog.Widget()->windowHandle();
        ASSERT_NE(window, nullptr);
        // The zero-delay timer fires only once events are handled, which first happens inside
        // RunInBackground. The click, Space and the stop request therefore all arrive while the
        // work is busy.
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(push, Qt::LeftButton);
            QTest::keyClick(window, Qt::Key_Space);
            request.send(window);
        });
        bool stopped = false;
        const RunEnding ending = RunInBackground(
            [&](std::stop_token stop) { stopped = WaitFor([&] { return stop.stop_requested(); }); }, [] {});

        EXPECT_EQ(ending, RunEnding::Finished);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(dialog.m_pushClicks, 0) << "clicks and keys during the work are dropped";
        EXPECT_TRUE(dialog.IsWindowVisible()) << "the request stops the work, not the dialog";
        EXPECT_TRUE(dialog.IsWindowEnabled()) << "nothing is greyed";
        // After the run, a click is handled right away and counted.
        QTest::mouseClick(push, Qt::LeftButton);
        EXPECT_EQ(dialog.m_pushClicks, 1) << "input works again afterwards";
    }
}

}  // namespace
