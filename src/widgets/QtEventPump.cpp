#include "widgets/QtEventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace clavenor {

TQtEventPump::TQtEventPump(QObject* parent) : QObject(parent) {}

void TQtEventPump::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

void TQtEventPump::WaitUntil(const std::function<bool()>& done) {
    // The ticks end a wait for events at least every 100 ms, for conditions that change
    // without an event (an encoder that this program did not start through a runner).
    QTimer tick;
    tick.start(100);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TQtEventPump::Pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void TQtEventPump::Wake() {
    QMetaObject::invokeMethod(
        this, [] {}, Qt::QueuedConnection);
}

void TQtEventPump::RunOnUiThread(const std::function<void()>& work) {
    auto guarded = [this, &work] {
        try {
            work();
        } catch (const std::exception& error) {
            if (OnError)
                OnError(error.what());
            else
                qWarning("%s", error.what());
        }
    };
    if (QThread::currentThread() == thread()) {
        guarded();
        return;
    }
    // The worker waits on standard-library primitives rather than on Qt's blocking queued
    // call, so that thread checkers see the hand-over. The release comes when the queued
    // call is gone, whether it ran or was dropped with this object.
    struct TFinished {
        std::mutex Lock;
        std::condition_variable Signal;
        bool Done = false;
    };
    struct TSignalWhenGone {
        std::shared_ptr<TFinished> Finished;
        ~TSignalWhenGone() {
            if (!Finished)
                return;
            {
                const std::lock_guard<std::mutex> hold(Finished->Lock);
                Finished->Done = true;
            }
            Finished->Signal.notify_all();
        }
    };
    auto finished = std::make_shared<TFinished>();
    auto release = std::make_shared<TSignalWhenGone>();
    release->Finished = finished;
    {
        // Posted under the lock and taken under it: what the worker did before is seen.
        const std::lock_guard<std::mutex> posting(finished->Lock);
        QMetaObject::invokeMethod(
            this,
            [guarded, release] {
                { const std::lock_guard<std::mutex> taken(release->Finished->Lock); }
                guarded();
            },
            Qt::QueuedConnection);
    }
    release.reset(); // outside the lock: it may be the last holder
    std::unique_lock<std::mutex> hold(finished->Lock);
    finished->Signal.wait(hold, [&] { return finished->Done; });
}

} // namespace clavenor
