#include "platform/application/BackgroundRun.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/application/BusyScope.h"
#include "platform/application/ProgramSignals.h"

namespace {

// Smooth enough for the eye, and far too rare to slow the work down.
constexpr std::chrono::milliseconds kTickInterval{33};

std::optional<std::jthread> StartedWorker(std::function<void()> body) {
    try {
        return std::jthread(std::move(body));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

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
        const std::optional<std::jthread> worker = StartedWorker([&] {
            work(stop.get_token());
            finished = true;
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
        if (worker) {
            loop.exec();
            // Only an application that is quitting ends the loop early: the
            // work is stopped, and joined before anything it uses goes away.
            if (!finished) stop.request_stop();
        } else {
            // At the user's process limit no thread can be had: the work
            // runs here, the window still until it ends, rather than the
            // program ending mid-job.
            work(stop.get_token());
        }
    }
    ticker.stop();
    tick();
    return signalStop.QuitRequested() ? RunEnding::ProgramQuits : RunEnding::Finished;
}
