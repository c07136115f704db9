// A conversion that starts while the preview plays does not stop it: the ticker (a window
// timer, here fired among the UI thread's events that the job's wait handles) goes on, and
// the end mark and the end of the file still work while the job keeps the window disabled.

#include "core/TrimState.h"
#include "engine/ConversionJob.h"
#include "foundation/Log.h"
#include "preview/PreviewController.h"
#include "support/FakeDesktopNotifier.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeUiLoop.h"
#include "support/JobFakes.h"
#include "support/PreviewFakes.h"
#include "support/ProcessTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace clavenor;
using namespace clavenor::testing;
using clavenor_test::TFakePlayer;
using clavenor_test::TFixedSelection;
using clavenor_test::TRecordingPreviewView;

namespace {

class PreviewDuringConversionTest : public ::testing::Test {
protected:
    PreviewDuringConversionTest() {
        // An encoder that works for a second and a half.
        WriteScript(Folder.Path() + "evc", "sleep 1.5\necho 'frame=  1 time=00:00:01.00'\n");
        Builder.Arguments = [this](const std::string& path) -> std::vector<std::string> {
            return {Folder.Path() + "evc", path};
        };
        Sources.Add("/src/a.avi", true);
        Selection.Paths = {"/v/clip.avi"};
        Player.DurationMs = 4000;
    }

    // Runs the job while the ticker fires every 40 ms among the UI thread's events, the
    // position going on by half a second each time while the player runs. Returns the
    // ticks handled while the job ran.
    int ConvertWhileTicking() {
        std::atomic<bool> ticking{true};
        int ticksDuringJob = 0;
        double seconds = 0;
        std::thread timer([&] {
            while (ticking) {
                Ui.Post([&] {
                    if (!Player.Running)
                        return;
                    ticksDuringJob += Job.IsRunning() && !Main.Enabled;
                    seconds += 0.5;
                    Player.TickAt(seconds);
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
        });
        Job.RunConversionJob();
        ticking = false;
        timer.join();
        return ticksDuringJob;
    }

    TTempFolder Folder;
    TSeen Seen;
    TLinuxProcessServices Processes;
    TFakeUiLoop Ui;
    TFakeBuilder Builder;
    TFakeSources Sources;
    TFakeProgressWindow Progress{Seen};
    TFakeMainWindow Main{Seen};
    TFakeMessageBox Box{Seen};
    TFakeDesktopServices Desktop;
    TFakeDesktopNotifier Notifier;
    TFakeApplication App{Seen};
    TAppFunc Log{Folder.Path()};
    TConversionJob Job{TJobPorts{Builder, Sources, Progress, Main, Main, Box, Ui, Ui, Processes,
                                 Desktop, Notifier, App, Log},
                       Folder.Path()};
    TFakePlayer Player;
    TTrimState Trim;
    TFixedSelection Selection;
    TRecordingPreviewView View;
    TPreviewController Preview{Player, Trim, Selection, View, Ui, Log};
};

} // namespace

TEST_F(PreviewDuringConversionTest, TheTickerAndTheEndOfTheFileGoOnWhileTheJobRuns) {
    Preview.btnPlayClick();
    ASSERT_TRUE(Preview.PreviewPlaying());
    const int ticks = ConvertWhileTicking();
    EXPECT_EQ(Job.State().FilesDone, 1);
    EXPECT_GE(ticks, 3);
    // The display followed the ticks, and the end of the file stopped the preview.
    EXPECT_NE(std::find(View.Positions.begin(), View.Positions.end(), "00:00:03"),
              View.Positions.end());
    EXPECT_EQ(View.Position, "00:00:00");
    EXPECT_EQ(Preview.PreviewFileName(), "");
    const std::vector<std::string>& calls = Player.Calls;
    const auto stop = std::find(calls.begin(), calls.end(), "Stop");
    ASSERT_NE(stop, calls.end());
    EXPECT_EQ(*(stop - 1), "SetPosition 0"); // the ticker's stop at the end, no other
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Stop"), 1);
}

TEST_F(PreviewDuringConversionTest, TheEndMarkPausesWhileTheJobRuns) {
    Trim.TrimEndMark = "00:00:02";
    Preview.btnPlayClick();
    ConvertWhileTicking();
    EXPECT_EQ(Job.State().FilesDone, 1);
    EXPECT_FALSE(Preview.PreviewPlaying());
    EXPECT_EQ(Preview.PreviewFileName(), "/v/clip.avi"); // paused, still loaded
    EXPECT_EQ(View.Position, "00:00:02");
    EXPECT_EQ(Player.PositionUnits, 0);
}
