#pragma once
// The periodic memory trim of the main window (tmrClearMemory, every 1000 ms).

namespace clavenor {

class IEventPump; // ports/EventLoop.h

// Hands the heap's free pages back to the system (malloc_trim), then processes the pending
// events of the user interface once.
void TrimWorkingSet(IEventPump& events);

// When tmrClearMemory runs: every second while the program is busy, and once more after the
// last busy second (to hand back what that second freed); then it stands still until
// something happens again. A heap that nothing touched has nothing to hand back, so an idle
// window is not woken up every second for nothing.
class TWorkingSetTicks {
public:
    // Something happened (an event other than a timer's, outside the trim's own pass of
    // pending events). Returns whether the timer should be started now.
    bool Activity() {
        Busy = true;
        bool start = !Running;
        Running = true;
        return start;
    }
    // After a tick's trim: whether the timer keeps running.
    bool AfterTick() {
        Running = Busy;
        Busy = false;
        return Running;
    }

private:
    bool Busy = false;
    bool Running = true; // the timer runs from the window's creation
};

} // namespace clavenor
