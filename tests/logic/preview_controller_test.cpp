// The preview player's logic over a fake back end: the Play, Pause and Stop
// commands, the opening sequence with the seek to the trim start, the ticker with the
// position display, the end mark and the end of the file, and failed openings.

#include "core/TrimState.h"
#include "foundation/Log.h"
#include "preview/PreviewController.h"
#include "support/PreviewFakes.h"
#include "support/ProcessTestSupport.h"

#include <gtest/gtest.h>

using namespace clavenor;
using namespace clavenor_test;

namespace {

// Notes the preview's one pass of window events among the player's calls.
class TNotingPump : public IEventPump {
public:
    // Binds to a call list owned elsewhere, so each pump entry lands in the same ordered record as
    // the player's own calls; the opening's pass shows up there as "events 10" between "Run" and
    // "SetPosition".
    explicit TNotingPump(std::vector<std::string>& calls) : calls_(calls) {}
    void ProcessPendingEvents() override { calls_.push_back("events"); }
    // Records the wait and returns at once without ever calling the condition.
    void WaitUntil(const std::function<bool()>&) override { calls_.push_back("wait"); }
    // Records the pass, then runs DuringPause, if set, inside it; this lets a test click in the
    // middle of the opening, as the Stop test further down does.
    void Pause(int milliseconds) override {
        calls_.push_back("events " + std::to_string(milliseconds));
        if (DuringPause)
            DuringPause();
    }
    void Wake() override {}
    std::function<void()> DuringPause; // a click or tick handled inside the pause

private:
    std::vector<std::string>& calls_;
};

class PreviewControllerTest : public ::testing::Test {
protected:
    // Reads back what Log has written under Folder, so each fixture sees only its own messages.
    std::vector<std::string> Logged() const {
        return clavenor::testing::LogMessages(Folder.Path());
    }
    // The calls since the last look.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> calls;
        // Swapping leaves Player.Calls empty, so the next check sees only later calls. The pump's
        // "events" and "wait" entries are included because they share this list.
        calls.swap(Player.Calls);
        return calls;
    }

    TempFolder Folder;
    TAppFunc Log{Folder.Path()};
    TFakePlayer Player;
    // Declared after Player so that Player.Calls already exists when the pump binds to it; members
    // are built in declaration order.
    TNotingPump Events{Player.Calls};
    TTrimState Trim;
    TFixedSelection Selection;
    TRecordingPreviewView View;
    // Declared last, so every fake it is given is built before it and destroyed after it.
    TPreviewController Preview{Player, Trim, Selection, View, Events, Log};
};

// The path holds a space, and the expected "RenderFile" call carries it unchanged.
const std::string kClip = "/videos/holiday clip.avi";

} // namespace

// Whole seconds split into hours, minutes and seconds: 3725 is 1 h, 2 min, 5 s. Hours grow past
// two digits, so 360000 s gives "100".
TEST(PreviewPositionText, HoursMinutesAndSecondsOfTwoDigitsAtLeast) {
    EXPECT_EQ(PositionText(0), "00:00:00");
    EXPECT_EQ(PositionText(70), "00:01:10");
    EXPECT_EQ(PositionText(3725), "01:02:05");
    EXPECT_EQ(PositionText(100 * 3600), "100:00:00");
}

TEST_F(PreviewControllerTest, PlayOpensTheSelectedRowAndSeeksToTheTrimStart) {
    Trim.TrimBarReady = true;
    Trim.TrimStartSeconds = 98;
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    // The old graph is emptied before the new one is built. The player is paused before it runs,
    // and the pump gets one 10 ms pass before the seek. The seek is 98 s at 10,000,000 units a
    // second, which gives 980000000.
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"Deactivate", "Clear", "Activate", "RenderFile " + kClip,
                                        "Pause", "Run", "events 10", "SetPosition 980000000"}));
    EXPECT_EQ(Preview.PreviewFileName(), kClip);
    EXPECT_TRUE(Preview.PreviewPlaying());
    EXPECT_TRUE(Preview.PreviewGraphActive());
    EXPECT_FALSE(View.LogoShown);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(PreviewControllerTest, BeforeTheTrimBarIsReadyPlayStartsAtTheBeginning) {
    Trim.TrimBarReady = false;
    Trim.TrimStartSeconds = 98;
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    const std::vector<std::string> calls = TakeCalls();
    // With no ready trim bar there is no seek, so the pump pass is the last call.
    EXPECT_EQ(calls.back(), "events 10");
    EXPECT_TRUE(Preview.PreviewPlaying());
}

TEST_F(PreviewControllerTest, ThreeSelectedRowsOpenInTurnAndTheThirdStaysPlaying) {
    Selection.Paths = {"/v/a.avi", "/v/b.mp4", "/v/c.mkv"};
    Preview.btnPlayClick();
    std::vector<std::string> rendered;
    // rfind at 0 is a prefix test, and substr(11) drops the 11 characters of "RenderFile ".
    for (const std::string& call : TakeCalls())
        if (call.rfind("RenderFile ", 0) == 0)
            rendered.push_back(call.substr(11));
    EXPECT_EQ(rendered, Selection.Paths);
    EXPECT_EQ(Preview.PreviewFileName(), "/v/c.mkv");
    EXPECT_TRUE(Preview.PreviewPlaying());
    EXPECT_TRUE(Player.Running);
}

TEST_F(PreviewControllerTest, PlayWithNothingSelectedAndNothingLoadedDoesNothing) {
    // With no row and no loaded file, neither button reaches the player.
    Preview.btnPlayClick();
    Preview.btnPauseClick();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(View.LogoShown);
    EXPECT_FALSE(Preview.PreviewGraphActive());
}

TEST_F(PreviewControllerTest, PauseThenPlayResumesWhereItPausedAndTheDisplayFollowsTheNextTick) {
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    // 5.2 s shows as "00:00:05": the fraction is dropped.
    Player.TickAt(5.2);
    EXPECT_EQ(View.Position, "00:00:05");
    TakeCalls();

    Preview.btnPauseClick();
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"Pause"});
    EXPECT_FALSE(Preview.PreviewPlaying());
    EXPECT_FALSE(View.LogoShown); // the paused picture stays
    Preview.btnPauseClick();      // Pause does not toggle
    EXPECT_TRUE(TakeCalls().empty());

    Selection.Paths = {"/v/other.avi"}; // a loaded file resumes; the selection is not read
    Preview.btnPlayClick();
    // A loaded, paused file only gets "Run"; the new selection is ignored.
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"Run"});
    EXPECT_TRUE(Preview.PreviewPlaying());
    EXPECT_EQ(Preview.PreviewFileName(), kClip);
    Preview.btnPlayClick(); // Play while playing: nothing
    EXPECT_TRUE(TakeCalls().empty());
    Player.TickAt(6.0);
    EXPECT_EQ(View.Position, "00:00:06");
}

TEST_F(PreviewControllerTest, TheTickShowingTheEndMarkRewindsToZeroAndPauses) {
    // The mark is compared with the displayed text. "00:01:10" is 70 s, and ticks showing other
    // texts leave playback alone.
    Trim.TrimEndMark = "00:01:10";
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    // 69.4 shows "00:01:09", one second short of the mark.
    Player.TickAt(69.4);
    TakeCalls();
    Player.TickAt(70.3);
    EXPECT_EQ(View.Position, "00:01:10");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"SetPosition 0", "Pause"}));
    EXPECT_FALSE(Preview.PreviewPlaying());
    EXPECT_EQ(Preview.PreviewFileName(), kClip);
    // 0 units is the file's start, not the trim start, even if one is set.
    EXPECT_EQ(Player.PositionUnits, 0); // to the beginning of the file, not to the start time
}

TEST_F(PreviewControllerTest, WhenTheTicksSkipTheEndMarkPlaybackGoesOnToTheEndOfTheFile) {
    Trim.TrimEndMark = "00:01:10";
    Player.DurationMs = 75000;
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    TakeCalls();
    // 69.9 shows "00:01:09" and 71.0 shows "00:01:11", so no tick ever shows the mark's text.
    Player.TickAt(69.9);
    Player.TickAt(71.0);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(Preview.PreviewPlaying());
    // 75.0 s reaches DurationMs 75000, the end of the file, which rewinds and then empties the
    // graph.
    Player.TickAt(75.0);
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"SetPosition 0", "Stop", "Deactivate", "Clear"}));
    EXPECT_EQ(Preview.PreviewFileName(), "");
}

TEST_F(PreviewControllerTest, TheEndOfTheFileStopsRewindsAndTheNextPlayOpensTheRowAgain) {
    Player.DurationMs = 3000;
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    Player.TickAt(2.0);
    // Both bars count whole seconds: 3000 ms gives a maximum of 3.
    EXPECT_EQ(View.TrackMax, 3);
    EXPECT_EQ(View.TrackPosition, 2);
    EXPECT_EQ(View.ProgressMax, 3);
    EXPECT_EQ(View.ProgressPosition, 2);
    TakeCalls();
    Player.TickAt(3.0);
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"SetPosition 0", "Stop", "Deactivate", "Clear"}));
    EXPECT_EQ(View.Position, "00:00:00");
    EXPECT_TRUE(View.LogoShown);
    EXPECT_EQ(View.TrackPosition, 0);
    EXPECT_EQ(View.ProgressPosition, 0);
    EXPECT_EQ(Preview.PreviewFileName(), "");
    EXPECT_FALSE(Preview.PreviewPlaying());
    EXPECT_FALSE(Preview.PreviewGraphActive());

    Preview.btnPlayClick();
    // Index 3 follows "Deactivate", "Clear" and "Activate", so the row is rendered again from
    // scratch.
    EXPECT_EQ(TakeCalls()[3], "RenderFile " + kClip);
    EXPECT_TRUE(Preview.PreviewPlaying());
}

TEST_F(PreviewControllerTest, InATickAtBothTheEndMarkAndTheEndOfTheFileThePreviewEndsStopped) {
    Player.DurationMs = 70500;
    Trim.TrimEndMark = "00:01:10";
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    TakeCalls();
    // 705000000 units is 70.5 s. That shows "00:01:10", the mark, and also equals DurationMs
    // 70500, the end. The tick therefore pauses for the mark and then stops for the end, in that
    // order.
    Player.PositionUnits = 705000000;
    Player.Ticker(70500, 70500);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"SetPosition 0", "Pause", "SetPosition 0",
                                                     "Stop", "Deactivate", "Clear"}));
    EXPECT_EQ(Preview.PreviewFileName(), "");
}

TEST_F(PreviewControllerTest, LongPositionsShowInHoursMinutesAndSeconds) {
    Player.DurationMs = 4000000000; // beyond 32 bits: ticks never reach it
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    // 37259000000 units is 3725.9 s, which shows as 1 h 2 min 5 s once the fraction is dropped.
    Player.PositionUnits = 37259000000; // 3725.9 s
    Player.Ticker(3725900, 4000000000u);
    EXPECT_EQ(View.Position, "01:02:05");
    // 3600000000000 units is 360000 s, or 100 h.
    Player.PositionUnits = 3600000000000; // 100 h
    Player.Ticker(3600000000u, 4000000000u);
    EXPECT_EQ(View.Position, "100:00:00");
    EXPECT_TRUE(Preview.PreviewPlaying());
}

TEST_F(PreviewControllerTest, AnEmptyEndMarkNeverPauses) {
    Trim.TrimEndMark = "";
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    TakeCalls();
    // 0.0 and 0.4 both show "00:00:00", and even these do not match an empty mark.
    for (double s : {0.0, 0.4, 1.0, 70.0, 199.0})
        Player.TickAt(s);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(Preview.PreviewPlaying());
}

TEST_F(PreviewControllerTest,
       AFailedRenderingIsLoggedLeavesThePreviewEmptyAndTheNextPlayTriesAgain) {
    Player.FailingFiles = {kClip};
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    // After the failed render the graph is cleared but stays active, and the player is never
    // paused or run.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Deactivate", "Clear", "Activate",
                                                     "RenderFile " + kClip, "Clear"}));
    EXPECT_EQ(Logged(), std::vector<std::string>{"Playing Video error."});
    EXPECT_EQ(Preview.PreviewFileName(), "");
    EXPECT_FALSE(Preview.PreviewPlaying());
    EXPECT_TRUE(View.LogoShown);
    EXPECT_TRUE(Preview.PreviewGraphActive()); // active, holding nothing

    Player.FailingFiles.clear();
    Preview.btnPlayClick();
    // Index 3 is the new render, which shows that the failure left nothing that blocks a retry.
    EXPECT_EQ(TakeCalls()[3], "RenderFile " + kClip);
    EXPECT_EQ(Preview.PreviewFileName(), kClip);
    EXPECT_TRUE(Preview.PreviewPlaying());
}

TEST_F(PreviewControllerTest, APartialRenderingIsAFailureToo) {
    Player.PartialFiles = {kClip};
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    // The graph is cleared just as after a full failure, and Run is never called.
    EXPECT_EQ(TakeCalls().back(), "Clear");
    EXPECT_EQ(Logged(), std::vector<std::string>{"Playing Video error."});
    EXPECT_EQ(Preview.PreviewFileName(), "");
    EXPECT_FALSE(Player.Running);
}

TEST_F(PreviewControllerTest, AFailedOpeningKeepsTheStateOfThePreviewBefore) {
    // Playing one file, then a failed opening of another: the flag and the logo stay.
    Selection.Paths = {"/v/good.avi", kClip};
    Player.FailingFiles = {kClip};
    Preview.btnPlayClick();
    // The file name is emptied by the failed second opening, but the playing flag and the hidden
    // logo from the first file stay.
    EXPECT_EQ(Preview.PreviewFileName(), "");
    EXPECT_TRUE(Preview.PreviewPlaying());
    EXPECT_FALSE(View.LogoShown);
    EXPECT_EQ(Logged(), std::vector<std::string>{"Playing Video error."});
}

TEST_F(PreviewControllerTest, StopEmptiesThePreview) {
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    Player.TickAt(12.0);
    TakeCalls();
    Preview.PreviewStop(); // as another row's selection does
    // Stop comes before the graph is deactivated and cleared, and the display is set back to zero.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Stop", "Deactivate", "Clear"}));
    EXPECT_EQ(View.Position, "00:00:00");
    EXPECT_TRUE(View.LogoShown);
    EXPECT_EQ(View.TrackPosition, 0);
    EXPECT_EQ(View.ProgressPosition, 0);
    EXPECT_EQ(Preview.PreviewFileName(), "");
    EXPECT_FALSE(Preview.PreviewPlaying());
    EXPECT_FALSE(Preview.PreviewGraphActive());

    // With the graph inactive, the button makes no player call.
    Preview.btnStopClick(); // nothing is active: nothing happens
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(PreviewControllerTest, ErrorsOfRunPauseAndStopShowTheLogoAndKeepTheFlags) {
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    Player.FailingCalls = {"Pause"};
    Preview.btnPauseClick();
    EXPECT_TRUE(View.LogoShown);
    EXPECT_TRUE(Preview.PreviewPlaying());

    Player.FailingCalls = {"Stop"};
    // Set beforehand so that the reset to 0 is seen.
    View.ProgressPosition = 7;
    Preview.btnStopClick();
    EXPECT_TRUE(View.LogoShown);
    EXPECT_EQ(View.ProgressPosition, 0);
    EXPECT_EQ(Preview.PreviewFileName(), kClip); // the remaining steps were skipped

    Player.FailingCalls = {"Run"};
    // With only Run failing, this pause goes through and clears the playing flag.
    Preview.PreviewPause();
    Player.FailingCalls = {"Pause"};
    Preview.PreviewPause(); // fails: the flag stays false
    Player.FailingCalls = {"Run"};
    // Cleared first so that showing the logo again must come from the failed Run.
    View.LogoShown = false;
    Preview.btnPlayClick();
    EXPECT_TRUE(View.LogoShown);
    EXPECT_FALSE(Preview.PreviewPlaying());
}

TEST_F(PreviewControllerTest, AFailedSeekInTheOpeningShowsTheLogoAndIsNotReported) {
    Trim.TrimBarReady = true;
    Trim.TrimStartSeconds = 30;
    Player.FailingCalls = {"SetPosition"};
    Selection.Paths = {kClip};
    // The opening catches the failing seek itself. The file stays loaded and the player keeps
    // running.
    EXPECT_NO_THROW(Preview.btnPlayClick());
    EXPECT_EQ(Preview.PreviewFileName(), kClip);
    EXPECT_TRUE(View.LogoShown);
    EXPECT_TRUE(Player.Running);
}

TEST_F(PreviewControllerTest, SeekErrorsReachTheCallerWithAClearText) {
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    Player.FailingCalls = {"SetPosition"};
    try {
        // The argument is in milliseconds: 98000 ms is 98 s, shown in the text as "00:01:38".
        Preview.SeekPreview(98000);
        FAIL() << "no error";
    } catch (const TPreviewSeekError& error) {
        EXPECT_STREQ(error.what(), "The preview could not move to 00:01:38: SetPosition failed");
    }
    // The ticker lets it through to the general error display.
    Trim.TrimEndMark = "00:00:04";
    EXPECT_THROW(Player.TickAt(4.0), TPreviewSeekError);
}

TEST_F(PreviewControllerTest, AStopClickedInsideTheOpeningsPassOfEventsEndsItWithTheLogoShown) {
    Trim.TrimBarReady = true;
    Trim.TrimStartSeconds = 10;
    Selection.Paths = {kClip};
    Events.DuringPause = [this] {
        // Cleared before the click so that any further pause inside the Stop does not click again.
        Events.DuringPause = nullptr;
        Preview.btnStopClick();
    };
    Preview.btnPlayClick();
    // The opening ends where the Stop left it: no graph, no file, and the logo shown.
    EXPECT_FALSE(Preview.PreviewGraphActive());
    EXPECT_TRUE(View.LogoShown);
    EXPECT_EQ(Preview.PreviewFileName(), "");
}

TEST_F(PreviewControllerTest, ClosingDeactivatesThenClears) {
    Selection.Paths = {kClip};
    Preview.btnPlayClick();
    TakeCalls();
    Preview.ReleasePlayer();
    // Closing gives no Stop call, only Deactivate and then Clear.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Deactivate", "Clear"}));
    EXPECT_FALSE(Player.IsActive);
}
