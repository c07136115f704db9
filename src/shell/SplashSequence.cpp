#include "shell/SplashSequence.h"

#include <algorithm>

namespace clavenor {

namespace {

int WholeSeconds(std::int64_t milliseconds) {
    return static_cast<int>(std::clamp<std::int64_t>(milliseconds / 1000, 0, 1000000));
}

} // namespace

void TSplashSequence::Shown() {
    ticks_ = 0;
    startupStarted_ = false;
    startupReturned_ = false;
}

bool TSplashSequence::Timer1Tick() {
    if (startupStarted_)
        return false;
    startupStarted_ = true;
    return true;
}

void TSplashSequence::StartupReturned(std::int64_t millisecondsShown) {
    startupReturned_ = true;
    ticks_ = std::max(ticks_, WholeSeconds(millisecondsShown));
}

void TSplashSequence::Timer2Tick(std::int64_t millisecondsShown) {
    // A tick comes no earlier than its second; ticks that the start-up held up are made up
    // for from the clock.
    ticks_ = std::max(ticks_ + 1, WholeSeconds(millisecondsShown));
}

} // namespace clavenor
