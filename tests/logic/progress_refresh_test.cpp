// The progress window's figures without the window: the reset when it is shown, the refresh
// that reads the encoder's pieces of output, the animated status line, and the reset after a
// stop.

#include "engine/ProgressRefresh.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

using namespace clavenor;

namespace {

std::string Bar(const TProgressBarValue& bar) {
    return std::to_string(bar.Min) + ".." + std::to_string(bar.Max) + " at " +
           std::to_string(bar.Position);
}

// The whole view as one text, so that a test can say "nothing else changed".
std::string Describe(const TProgressView& view) {
    return "info[" + view.Info + "] file[" + view.CurFileName + "] counter[" + view.Persent +
           "] status[" + view.Status + "] current[" + Bar(view.Current) + "] total[" +
           Bar(view.Total) + "] phase " + std::to_string(view.SpinnerPhase) + " refreshes " +
           std::to_string(view.RefreshCount);
}

// A view in the middle of a job: the second file of three, half done.
TProgressView MidJob() {
    TProgressView view;
    view.Info = "Converting  -";
    view.CurFileName = "/home/user/Videos/first.avi";
    view.Persent = "Current: 2 , Total: 3.";
    view.Status = "a=1 b=2 c=3 d=30.00 e=5";
    view.Current = {0, 60, 30};
    view.Total = {0, 300, 149};
    view.SpinnerPhase = 4;
    view.RefreshCount = 12;
    return view;
}

const TProgressInputs kVideo{1, 3, "60", "-vcodec mpeg4", ".mp4"};

TEST(ProgressRefresh, ShowingStartsTheFileFromEmptyBars) {
    TProgressView view = MidJob();
    ResetOnShow(view, "/home/user/Videos/holiday.avi", 3);
    EXPECT_EQ(view.SpinnerPhase, 0);
    EXPECT_EQ(view.CurFileName, "/home/user/Videos/holiday.avi");
    EXPECT_EQ(view.Persent, "Current: 1, Total: 3");
    EXPECT_EQ(Bar(view.Current), "0..1 at 0");
    EXPECT_EQ(Bar(view.Total), "0..1 at 0");
}

TEST(ProgressRefresh, TheFirstPieceOfAFileOnlyCountsItself) {
    TProgressView view;
    ResetOnShow(view, "/home/user/Videos/holiday.avi", 2);
    view.Status = "a=1 b=2 c=3 d=12.34 e=5";
    TProgressView expected = view;
    expected.RefreshCount = 1;
    RefreshProgress(view, TProgressInputs{0, 2, "60", "-vcodec mpeg4", ".mp4"});
    EXPECT_EQ(Describe(view), Describe(expected));

    RefreshProgress(view, TProgressInputs{0, 2, "60", "-vcodec mpeg4", ".mp4"});
    EXPECT_EQ(view.RefreshCount, 2);
    EXPECT_EQ(Bar(view.Current), "0..60 at 12"); // the second piece is read
}

TEST(ProgressRefresh, TotalBarAndCounterFollowTheFilesDoneAndTheCurrentBarAsItWas) {
    struct TCase {
        int FilesDone;
        int FilesTotal;
        TProgressBarValue Current; // as the previous refresh left it
        const char* Total;
        const char* Counter;
        int After; // the current bar's position after this piece (45 s)
    };
    const TCase cases[] = {
        {1, 3, {0, 60, 30}, "0..300 at 149", "Current: 2 , Total: 3.", 45}, // 30*100 div 61 + 100
        {0, 1, {0, 1, 0}, "0..100 at 0", "Current: 1 , Total: 1.", 1},
        {2, 3, {0, 60, 60}, "0..300 at 298", "Current: 3 , Total: 3.", 45},
        {0, 0, {0, 1, 0}, "0..0 at 0", "Current: 1 , Total: 0.", 1},
        {3, 3, {0, 60, 60}, "0..300 at 300", "Current: 4 , Total: 3.", 45}, // within the bar
        // Figures that overflow an int are computed wide and clamped.
        {INT_MAX,
         INT_MAX,
         {0, INT_MAX, INT_MAX},
         "0..2147483647 at 2147483647",
         "Current: 2147483648 , Total: 2147483647.",
         45},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Counter);
        TProgressView view;
        view.RefreshCount = 1;
        view.Current = c.Current;
        view.Status = "a=1 b=2 c=3 d=45.00 e=5";
        RefreshProgress(view,
                        TProgressInputs{c.FilesDone, c.FilesTotal, std::to_string(c.Current.Max),
                                        "-vcodec mpeg4", ".mp4"});
        EXPECT_EQ(Bar(view.Total), c.Total);
        EXPECT_EQ(view.Persent, c.Counter);
        EXPECT_EQ(view.Current.Position, c.After);
    }
}

TEST(ProgressRefresh, TheEncodersTimeMovesTheCurrentBar) {
    struct TCase {
        const char* Codec;
        const char* Extension;
        const char* Piece;
        int Expected; // the bar stands at 7 of 60 before
    };
    const TCase cases[] = {
        {"-vcodec mpeg4", ".mp4", "a=1 b=2 c=3 d=12.34 e=5", 12},         // field 4
        {" -acodec aac ", ".aac", "a=1 b=12.34 c=5", 12},                 // audio: field 2
        {"-vcodec mpeg4", ".mp4", "a=1 b=12.34 c=5", 7},                  // too few fields
        {"-acodec aac", ".3gp", "a=1 b=12.34 c=5", 7},                    // .3gp reads as video
        {"-acodec aac", ".3gp", "a=1 b=2 c=3 d=12.34 e=5", 12},           // ... at field 4
        {"-vcodec mpeg4", ".mp4", "a=1 b=2 c=3 d=10000000000.00 e=5", 7}, // not known yet
        {"-acodec mp3", ".mp3", "a=1 b=10000000000.00 c=5", 7},
        {"-vcodec mpeg4", ".mp4", "", 7},                        // nothing delivered
        {"-vcodec mpeg4", ".mp4", "a=1 b=2 c=3 d=75.5 e=5", 60}, // kept within the bar
        {"-vcodec mpeg4", ".mp4", "a=1 b=2 c=3 d=99999999999.0 e=5", 60},
        {"-vcodec mpeg4", ".mp4", "a=1 b=2 c=3 d=-5.0 e=5", 0},
        // progress lines in the encoder's shape
        {"-vcodec mpeg4", ".mov",
         "frame=  123 q=3.0 Lsize=    1234kB time=41.20 bitrate= 228.0kbits/s", 41},
        {"-acodec libmp3lame", ".mp3", "size=     320kB time=41.20 bitrate=  64.0kbits/s", 41},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Piece);
        TProgressView view;
        view.RefreshCount = 1;
        view.Current = {0, 60, 7};
        view.Status = c.Piece;
        RefreshProgress(view, TProgressInputs{0, 1, "60", c.Codec, c.Extension});
        EXPECT_EQ(view.Current.Position, c.Expected);
        EXPECT_EQ(view.Status, c.Piece); // the piece stays the status line
    }
}

TEST(ProgressRefresh, ACutDurationThatIsNegativeOrNotAWholeNumberKeepsTheBarSound) {
    struct TCase {
        const char* CutDuration;
        const char* Current; // the bar after a piece at 20 s, from 0..90 at 5
    };
    const TCase cases[] = {
        {"90", "0..90 at 20"},
        {"45", "0..45 at 20"},
        {"+45", "0..45 at 20"},
        {"10", "0..10 at 10"},
        {"-15", "0..0 at 0"}, // an end before the start: an empty bar
        {"0", "0..0 at 0"},
        {"99999999999", "0..2147483647 at 20"},
        // Nothing learnt about the length: the range stays.
        {"", "0..90 at 20"},
        {"abc", "0..90 at 20"},
        {"1:30", "0..90 at 20"},
        {"12.5", "0..90 at 20"},
        {"-", "0..90 at 20"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.CutDuration);
        TProgressView view;
        view.RefreshCount = 1;
        view.Current = {0, 90, 5};
        view.Status = "a=1 b=2 c=3 d=20.0 e=5";
        RefreshProgress(view, TProgressInputs{0, 1, c.CutDuration, "-vcodec mpeg4", ".mp4"});
        EXPECT_EQ(Bar(view.Current), c.Current);
    }
}

TEST(ProgressRefresh, TheStatusLineTurnsThroughFivePhasesAndSaysWhatTheBarShows) {
    TProgressView view;
    ResetOnShow(view, "/home/user/Videos/holiday.avi", 1);
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        AnimateStatus(view);
        seen.push_back(view.Info);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Installing convert information  |", "Installing convert information  /",
                        "Installing convert information  -", "Installing convert information  \\",
                        "Installing convert information  |", "Installing convert information  |"}));
    EXPECT_EQ(view.SpinnerPhase, 1);

    struct TCase {
        int Phase;    // before the tick
        int Position; // of the current-file bar, 0..60
        const char* Info;
    };
    const TCase cases[] = {
        {1, 2, "Installing convert information  /"},
        {2, 3, "Converting  -"},
        {3, 60, "Converting  \\"},
        {5, 0, "Installing convert information  |"},
        {7, 30, "Converting  |"}, // a phase out of turn starts over
        {-3, 30, "Converting  |"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Info);
        view.SpinnerPhase = c.Phase;
        view.Current = {0, 60, c.Position};
        AnimateStatus(view);
        EXPECT_EQ(view.Info, c.Info);
    }
}

TEST(ProgressRefresh, AStopEmptiesTheBarsAndTheCounter) {
    TProgressView view = MidJob();
    ResetAfterStop(view);
    EXPECT_EQ(Bar(view.Current), "0..60 at 0");
    EXPECT_EQ(Bar(view.Total), "0..0 at 0");
    EXPECT_EQ(view.Persent, "Current: 1, Total: ...");
}

TEST(ProgressRefresh, ABarKeepsItsPositionWithinItsRange) {
    struct TCase {
        TProgressBarValue Bar;
        int NewMax;
        int NewPosition;
        const char* Expected;
    };
    const TCase cases[] = {
        {{0, 60, 30}, 100, 50, "0..100 at 50"},
        {{0, 60, 30}, 20, 10, "0..20 at 10"}, // the position follows a smaller maximum
        {{0, 60, 30}, 20, 25, "0..20 at 20"},
        {{0, 60, 30}, -5, 10, "0..0 at 0"},    // never a maximum below the minimum
        {{10, 60, 30}, 60, 5, "10..60 at 10"}, // never a position below the minimum
        {{0, 60, 30}, 60, INT_MAX, "0..60 at 60"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected);
        TProgressBarValue bar = c.Bar;
        bar.SetMax(c.NewMax);
        bar.SetPosition(c.NewPosition);
        EXPECT_EQ(Bar(bar), c.Expected);
    }
}

} // namespace
