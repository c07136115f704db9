// What the main window decides about its labels, tooltips and the trim handles' timer.

#include "shell/MainWindowLayout.h"
#include "shell/WorkingSet.h"

#include <gtest/gtest.h>

using namespace clavenor;

namespace {

TEST(MainWindowLayout, ALabelMovesLeftOnlyAsFarAsItMustAndNeverPastItsLimit) {
    struct Case {
        int DesignLeft, TextWidth, BoxLeft, Gap, Limit, Expected;
    };
    const Case cases[] = {
        {298, 60, 368, 5, 284, 298},  // ends at 358: room to spare
        {298, 65, 368, 5, 284, 298},  // ends exactly gap before the box
        {288, 80, 368, 5, 284, 284},  // would touch: moved left to the limit
        {288, 76, 368, 5, 284, 287},  // moved by one pixel
        {288, 120, 368, 5, 284, 284}, // too long for the room: the limit, text still whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TextWidth);
        EXPECT_EQ(LabelLeft(c.DesignLeft, c.TextWidth, c.BoxLeft, c.Gap, c.Limit), c.Expected);
    }
}

TEST(MainWindowLayout, ATextIsCutOnlyWhenItIsWiderThanItsPlace) {
    EXPECT_FALSE(TextIsCut(100, 100));
    EXPECT_FALSE(TextIsCut(0, 0));
    EXPECT_TRUE(TextIsCut(101, 100));
}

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

TEST(MainWindowLayout, TheMemoryTrimRunsWhileBusyAndOnceMoreThenSleeps) {
    struct Step {
        bool Event;  // an event (true) or a tick (false)
        bool Result; // Activity: start the timer; tick: keep it running
    };
    const Step steps[] = {
        {false, false}, // running from creation; a quiet first tick: one trim, then stop
        {true, true},   // an event: start it
        {true, false},  //   already running
        {false, true},  // a busy second: keep ticking
        {false, false}, // one quiet tick trims once more and stops
        {false, false}, // (a stray tick changes nothing)
        {true, true},   // busy again: start
    };
    TWorkingSetTicks ticks;
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(step.Event ? ticks.Activity() : ticks.AfterTick(), step.Result);
    }
}

} // namespace
