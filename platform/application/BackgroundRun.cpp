#include "platform/application/BackgroundRun.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/application/BusyScope.h"
#include "platform/application/ProgramSignals.h"

namespace {

// Smooth enough for the eye, and far too rare to slow the work down.
constexpr std::chrono::milliseconds kTickInterval{33};

}  // namespace

RunEnding RunInBackground(const std::function<void(std::stop_token)>& work, const std::function<void()>& tick) {
    QEventLoop loop;
    std::atomic<bool> finished{false};
    std::stop_source stop;
    const BusyScope busy([&stop] { stop.request_stop(); });
    const SignalStopScope signalStop([&stop] { stop.request_stop(); });
    QTimer ticker;
    ticker.setInterval(kTickInterval);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&tick] { tick(); });
    ticker.start();
    {
        const std::jthread worker([&] {
            work(stop.get_token());
            finished = true;
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
        loop.exec();
        // Only an application that is quitting ends the loop early: the
        // work is stopped, and joined before anything it uses goes away.
        if (!finished) stop.request_stop();
    }
    ticker.stop();
    tick();
    return signalStop.QuitRequested() ? RunEnding::ProgramQuits : RunEnding::Finished;
}
