// When the main window's trim handles' repaint timer runs.

#include "shell/MainWindowLayout.h"

#include <gtest/gtest.h>

using namespace clavenor;

namespace {

TEST(MainWindowLayout, PaintTicksRunOnlyWhileAHandleIsHeldOrTheBarResizes) {
    struct Step {
        enum { Press, Release, Resize, Tick } What;
        bool Moved;  // for a tick
        bool Wanted; // the timer runs after the step
    };
    const Step steps[] = {
        {Step::Tick, false, false}, // idle: never wanted
        {Step::Press, false, true}, // a handle held
        {Step::Tick, false, true},  //   still held, not moved: keeps running
        {Step::Tick, true, true},   //   moved
        {Step::Release, false, false}, {Step::Resize, false, true}, // the bar resized
        {Step::Tick, true, true},    //   handles moved: draw, keep running
        {Step::Tick, false, false},  //   a quiet tick ends it
        {Step::Resize, false, true}, // resized while a handle is held
        {Step::Press, false, true},    {Step::Tick, false, true}, //   quiet, but still held
        {Step::Release, false, false},
    };
    TTrimPaintTicks ticks;
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        bool wanted = false;
        switch (step.What) {
        case Step::Press:
            ticks.HandlePressed();
            wanted = ticks.Wanted();
            break;
        case Step::Release:
            ticks.HandleReleased();
            wanted = ticks.Wanted();
            break;
        case Step::Resize:
            ticks.BarResized();
            wanted = ticks.Wanted();
            break;
        case Step::Tick:
            wanted = ticks.AfterTick(step.Moved);
            break;
        }
        EXPECT_EQ(wanted, step.Wanted);
    }
}

} // namespace
