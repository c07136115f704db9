#pragma once
// When the splash runs the start-up and when it closes. The splash window drives it from its
// two timers: Timer1 (250 ms) runs the start-up on its first tick, Timer2 (1000 ms) counts
// the seconds. The splash closes once the start-up has returned and two seconds have been
// counted: a fast start-up keeps it up for two seconds, a slow one closes it as soon as the
// start-up returns. No waiting happens here; the window's event loop runs meanwhile.

#include <cstdint>

namespace clavenor {

class TSplashSequence {
public:
    static constexpr int kTimer1Milliseconds = 250;
    static constexpr int kTimer2Milliseconds = 1000;
    static constexpr int kSecondsShown = 2;

    // The splash has been shown: the timers start and the count is 0.
    void Shown();

    // A tick of Timer1. True on the first tick after Shown: switch Timer1 off and run the
    // start-up now.
    bool Timer1Tick();

    // The start-up has returned, millisecondsShown after Shown. Seconds that passed while it
    // ran count even when Timer2 could not tick meanwhile.
    void StartupReturned(std::int64_t millisecondsShown);

    // A tick of Timer2, millisecondsShown after Shown.
    void Timer2Tick(std::int64_t millisecondsShown);

    // Whether the splash closes now.
    bool ShouldClose() const { return startupReturned_ && ticks_ >= kSecondsShown; }

    int Ticks() const { return ticks_; }
    bool StartupStarted() const { return startupStarted_; }
    bool StartupReturned() const { return startupReturned_; }

private:
    int ticks_ = 0;
    bool startupStarted_ = false;
    bool startupReturned_ = false;
};

} // namespace clavenor
