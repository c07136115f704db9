#pragma once
// The event pump and the hand-off from worker threads to the UI thread, over Qt's event loop.
// Create it on the UI thread; it lives as long as the job.

#include "ports/EventLoop.h"

#include <QObject>
#include <functional>
#include <string>

namespace clavenor {

// Any thread: queues work to run among the events of context's thread. It is posted under a
// standard-library lock that the receiving thread takes before it touches the work, so thread
// checkers see the hand-over that Qt's own locking hides from them. Work that Qt drops unrun
// (context gone) is destroyed unrun.
void PostToThreadOf(QObject& context, std::function<void()> work);

class TQtEventPump : public QObject, public IEventPump, public IUiHandOff {
    Q_OBJECT
public:
    explicit TQtEventPump(QObject* parent = nullptr);

    void ProcessPendingEvents() override;
    // Runs the event loop until done() holds; a 100 ms timer and Wake() make it test again.
    void WaitUntil(const std::function<bool()>& done) override;
    // Runs the event loop for milliseconds ms, also when no event comes.
    void Pause(int milliseconds) override;
    void Wake() override;
    // Blocks the calling worker thread until work has run on the UI thread.
    void RunOnUiThread(const std::function<void()>& work) override;

    // Receives the text of an error that escaped work (the app shows it like any handler's
    // error); without a handler the error is printed as a warning.
    std::function<void(const std::string& message)> OnError;
};

} // namespace clavenor
