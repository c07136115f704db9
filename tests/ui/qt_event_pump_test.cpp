// The event pump over Qt's event loop: waits that end when their condition holds, also when it
// changes on another thread without any event, and keep serving events meanwhile; pauses that
// keep events flowing; work handed from a worker thread that runs on the UI thread.

#include "engine/AdvanceSystem.h"
#include "platform/LinuxProcessServices.h"
#include "widgets/QtEventPump.h"

#include "support/ProcessTestSupport.h"
#include "support/Watchdog.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace clavenor;
using clavenor::testing::Eventually;

namespace {

// Keeps a test from hanging when the pump never returns: after limitMs it raises Fired() and
// posts an empty event to the UI thread, so that a wait whose condition includes Fired()
// returns and the test fails on it.
clavenor_test::TWatchdog PumpWatchdog(int limitMs = 10000) {
    return clavenor_test::TWatchdog(std::chrono::milliseconds(limitMs),
                                    [] { PostToThreadOf(*QCoreApplication::instance(), [] {}); });
}

TEST(QtEventPump, WaitEndsOnAWakeFromAnotherThreadAndServesEventsMeanwhile) {
    TQtEventPump pump;
    const auto watchdog = PumpWatchdog();
    std::atomic<bool> served{false};
    std::atomic<bool> done{false};
    bool testedElsewhere = false;
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    QThread* uiThread = QThread::currentThread();
    std::thread worker([&] {
        // An event from this thread; the condition comes true only once the UI thread has
        // handled it, that is while it waits.
        PostToThreadOf(*QCoreApplication::instance(), [&] { served = true; });
        Eventually([&] { return served.load(); });
        done = true;
        pump.Wake();
    });
    pump.WaitUntil([&] {
        testedElsewhere = testedElsewhere || QThread::currentThread() != uiThread;
        return done.load() || watchdog.Fired();
    });
    worker.join();
    EXPECT_FALSE(watchdog.Fired()) << "the wait did not end when its condition came true";
    EXPECT_TRUE(served) << "the wait did not serve events";
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(done) << "the wait ended before its condition held";
    EXPECT_FALSE(testedElsewhere);
}

TEST(QtEventPump, WaitNoticesAConditionThatChangesWithoutAnyEvent) {
    TQtEventPump pump;
    const auto watchdog = PumpWatchdog();
    std::atomic<bool> waiting{false};
    std::atomic<bool> flag{false};
    std::thread worker([&] {
        PostToThreadOf(*QCoreApplication::instance(), [&] { waiting = true; });
        Eventually([&] { return waiting.load(); });
        flag = true; // no Wake and no event: the wait's own periodic test must find it
    });
    pump.WaitUntil([&] { return flag.load() || watchdog.Fired(); });
    worker.join();
    EXPECT_FALSE(watchdog.Fired()) << "the wait slept on although its condition held";
    EXPECT_TRUE(waiting);
}

TEST(QtEventPump, PauseKeepsEventsFlowingAndReturns) {
    TQtEventPump pump;
    const auto watchdog = PumpWatchdog();
    bool pendingRan = false;
    bool dueRan = false;
    std::atomic<bool> fromWorker{false};
    QTimer::singleShot(0, [&] { pendingRan = true; });
    QTimer::singleShot(20, [&] { dueRan = true; }); // falls due before the pause ends
    std::thread worker(
        [&] { PostToThreadOf(*QCoreApplication::instance(), [&] { fromWorker = true; }); });
    worker.join();
    pump.Pause(300);
    EXPECT_TRUE(pendingRan);
    EXPECT_TRUE(dueRan);
    EXPECT_TRUE(fromWorker);
    EXPECT_FALSE(watchdog.Fired());
}

TEST(QtEventPump, WorkFromAWorkerRunsOnTheUiThreadAndErrorsStayThere) {
    TQtEventPump pump;
    const auto watchdog = PumpWatchdog();
    std::string reported;
    pump.OnError = [&](const std::string& message) { reported = message; };
    QThread* uiThread = QThread::currentThread();
    std::atomic<bool> done{false};
    QThread* ranOn = nullptr;
    std::thread worker([&] {
        pump.RunOnUiThread([&] { ranOn = QThread::currentThread(); });
        pump.RunOnUiThread([] { throw std::runtime_error("refresh failed"); });
        done = true;
        pump.Wake();
    });
    pump.WaitUntil([&] { return done.load() || watchdog.Fired(); });
    worker.join();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(ranOn, uiThread);
    EXPECT_EQ(reported, "refresh failed");
}

// Drops every queued call to the object it watches, as Qt drops them for an object that goes.
struct TDropQueuedCalls : QObject {
    int dropped = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MetaCall)
            return false;
        ++dropped;
        return true;
    }
};

TEST(QtEventPump, AWorkerIsReleasedWhenItsWorkIsDroppedUnrun) {
    TQtEventPump pump;
    TDropQueuedCalls drop;
    pump.installEventFilter(&drop);
    std::atomic<bool> returned{false};
    bool ran = false;
    std::thread worker([&] {
        pump.RunOnUiThread([&] { ran = true; });
        returned = true;
    });
    const auto watchdog = PumpWatchdog();
    while (!returned.load() && !watchdog.Fired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(returned.load()) << "the worker still waits for work that will never run";
    worker.join();
    EXPECT_EQ(drop.dropped, 1);
    EXPECT_FALSE(ran);
}

TEST(QtEventPump, RunnerPiecesAreHandledOnTheUiThread) {
    clavenor::testing::TTempFolder folder;
    clavenor::testing::WriteScript(folder.Path() + "evc", "echo 'frame=1 time=1.00'\n");

    TQtEventPump pump;
    const auto watchdog = PumpWatchdog();
    TLinuxProcessServices processes;
    std::vector<std::string> pieces;
    QThread* uiThread = QThread::currentThread();
    bool onUiThread = true;
    TAdvanceSystem runner(
        {folder.Path() + "evc"}, folder.Path(),
        [&](const std::string& piece) {
            pieces.push_back(piece);
            onUiThread = onUiThread && QThread::currentThread() == uiThread;
        },
        processes, pump, [&] { pump.Wake(); });
    runner.Start();
    pump.WaitUntil([&] { return runner.Finished() || watchdog.Fired(); });
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(pieces, (std::vector<std::string>{"frame=1 time=1.00\n"}));
    EXPECT_TRUE(onUiThread);
}

} // namespace
