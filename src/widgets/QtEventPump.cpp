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

namespace {

// One for all posters: the queued call reaches it without reading anything the poster wrote.
// Held by the poster until Qt has let go of the call on its side, so the receiver's use and
// release of it always come after.
std::mutex handOver;

} // namespace

void PostToThreadOf(QObject& context, std::function<void()> work) {
    const std::lock_guard<std::mutex> posting(handOver);
    QMetaObject::invokeMethod(
        &context,
        [work = std::move(work)] {
            { const std::lock_guard<std::mutex> taken(handOver); }
            work();
        },
        Qt::QueuedConnection);
}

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
    PostToThreadOf(*this, [] {});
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
    PostToThreadOf(*this, [guarded, release] { guarded(); });
    release.reset(); // the queued call may hold the last one
    std::unique_lock<std::mutex> hold(finished->Lock);
    finished->Signal.wait(hold, [&] { return finished->Done; });
}

} // namespace clavenor
