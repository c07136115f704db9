#pragma once
// The user-interface thread's event loop as the logic uses it: waiting without freezing the
// windows, handing work from worker threads to the UI thread, and ending the program. The
// app wires Qt implementations (widgets/QtEventPump.h, widgets/QtPorts.h); tests wire fakes.

#include <functional>

namespace clavenor {

// The UI thread's event loop, as waits use it. Called on the UI thread unless a member says
// otherwise.
class IEventPump {
public:
    virtual ~IEventPump() = default;
    // Handles the events that are pending now, then returns.
    virtual void ProcessPendingEvents() = 0;
    // Handles events until done() holds; never spins. done() is tested on entry, after every
    // handled event, after every Wake(), and at least every 100 ms.
    virtual void WaitUntil(const std::function<bool()>& done) = 0;
    // Handles events for about milliseconds ms, then returns: a pause that keeps the
    // windows alive.
    virtual void Pause(int milliseconds) = 0;
    // Any thread: makes a running WaitUntil test its condition again soon.
    virtual void Wake() = 0;
};

// The hand-off of work from a worker thread to the UI thread.
class IUiHandOff {
public:
    virtual ~IUiHandOff() = default;
    // Called on a worker thread: runs work on the UI thread and returns once it has run there
    // (Qt: QMetaObject::invokeMethod(..., Qt::BlockingQueuedConnection)). An error that
    // escapes work is handled there like any event handler's (the general error display);
    // it never reaches the worker thread.
    virtual void RunOnUiThread(const std::function<void()>& work) = 0;
};

// Ending the program at once, without the main window's closing work (no settings saved).
class IApplicationPort {
public:
    virtual ~IApplicationPort() = default;
    virtual void EndProgram() = 0;
};

} // namespace clavenor
