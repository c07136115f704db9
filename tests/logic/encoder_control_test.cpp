/*
 * Tests how TEncoderControl stops the encoder processes and how it reports what it could not do.
 * For a path ending in revc, StopEncoder asks every revc process to end first and then every evc
 * process beside it. A process still running after the bound is killed, and processes of the same
 * name in another folder are left alone. Failed look-ups and failed kills go to the TAppFunc log
 * as fixed lines, which the tests count. TRecordingServices runs real sleeper processes and
 * records each request, while TFakeProcessServices stands for a scripted process table.
 */
#include "engine/EncoderControl.h"

#include "foundation/Log.h"
#include "support/FakeProcessServices.h"
#include "support/FakeUiLoop.h"
#include "support/ProcessTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>

using namespace clavenor;
using namespace clavenor::testing;

namespace {

// The real services, with every request to end and every kill recorded in order.
class TRecordingServices : public TLinuxProcessServices {
public:
    // Records the pid under the lock before delegating, so a recorded pid means the call was made,
    // not that it succeeded, and the vector keeps call order.
    bool Kill(int pid) override {
        std::lock_guard lock(Mutex);
        Killed.push_back(pid);
        return TLinuxProcessServices::Kill(pid);
    }
    bool Terminate(int pid) override {
        std::lock_guard lock(Mutex);
        Asked.push_back(pid);
        return TLinuxProcessServices::Terminate(pid);
    }
    // Guards both vectors, which the test reads only after StopEncoder has returned.
    std::mutex Mutex;
    std::vector<int> Killed;
    std::vector<int> Asked;
};

// Counts the exact, whole-line matches of message; long is used because std::count returns the
// iterator's difference type.
long Count(const std::vector<std::string>& messages, const std::string& message) {
    return std::count(messages.begin(), messages.end(), message);
}

} // namespace

TEST(EncoderControl, StopAsksEveryRevcFirstThenEveryEvcToEndAndSparesOtherPrograms) {
    TTempFolder folder;
    LinkSleeper(folder.Path() + "evc");
    LinkSleeper(folder.Path() + "revc");
    std::filesystem::create_directory(folder.Path() + "other");
    LinkSleeper(folder.Path() + "other/evc");
    // The same executable name at a different path, started outside the recording services, must
    // survive the stop.
    TForeignProcess foreign({folder.Path() + "other/evc", "60"});

    TRecordingServices processes;
    auto evc1 = processes.Start({folder.Path() + "evc", "60"}, folder.Path());
    auto revc1 = processes.Start({folder.Path() + "revc", "60"}, folder.Path());
    auto evc2 = processes.Start({folder.Path() + "evc", "60"}, folder.Path());
    auto revc2 = processes.Start({folder.Path() + "revc", "60"}, folder.Path());
    ASSERT_TRUE(evc1 && revc1 && evc2 && revc2);

    TFakeUiLoop ui;
    TAppFunc log(folder.Path());
    TEncoderControl control(processes, ui, log);
    // Only the revc path is given, yet both names are stopped, as the four Asked entries below
    // show.
    control.StopEncoder(folder.Path() + "revc");

    // Asked (SIGTERM), they all end within the bound: nothing is left to kill.
    std::vector<int> revcs{revc1->Pid(), revc2->Pid()}, evcs{evc1->Pid(), evc2->Pid()};
    // All four sleepers end on SIGTERM within the default bound, so the control never has to fall
    // back to Kill.
    EXPECT_TRUE(processes.Killed.empty());
    ASSERT_EQ(processes.Asked.size(), 4u);
    // Within each round the order of the pids is not fixed, so each half is sorted before it is
    // compared; only the split matters, with the two revcs asked before the two evcs.
    std::vector<int> first(processes.Asked.begin(), processes.Asked.begin() + 2);
    std::vector<int> then(processes.Asked.begin() + 2, processes.Asked.end());
    std::sort(first.begin(), first.end());
    std::sort(then.begin(), then.end());
    std::sort(revcs.begin(), revcs.end());
    std::sort(evcs.begin(), evcs.end());
    EXPECT_EQ(first, revcs);
    EXPECT_EQ(then, evcs);
    // An exit status of 128 + SIGTERM shows that each child really ended by the signal and not by
    // its own timer.
    for (auto* child : {&evc1, &revc1, &evc2, &revc2}) {
        (*child)->WaitForEnd(-1);
        EXPECT_EQ((*child)->ExitStatus(), 128 + SIGTERM);
    }
    EXPECT_TRUE(ProcessAlive(foreign.Pid())) << "another program's evc is not ours to kill";
    // Each round ends with a look-up that finds nothing.
    EXPECT_EQ(LogMessages(folder.Path()),
              (std::vector<std::string>{"Get Process id error.", "Get Process id error."}));
}

TEST(EncoderControl, AnEncoderThatDoesNotEndWhenAskedIsKilledAfterTheBound) {
    TTempFolder folder;
    TFakeProcessServices processes;
    processes.Add(41, "revc", "/opt/c/revc");
    processes.Add(42, "evc", "/opt/c/evc");
    // Pid 42 stays in the table when asked to end, so it is killed after the bound while 41 ends
    // on the request; the empty table shows that both are gone.
    processes.IgnoresTerminate = {42};
    TFakeUiLoop ui;
    TAppFunc log(folder.Path());
    TEncoderControl control(processes, ui, log, 5000, 200);
    control.StopEncoder("/opt/c/revc");
    EXPECT_EQ(processes.TerminateAttempts, (std::vector<int>{41, 42}));
    EXPECT_EQ(processes.KillAttempts, (std::vector<int>{42}));
    EXPECT_TRUE(processes.Table.empty());
}

TEST(EncoderControl, StopWithNothingRunningLogsTheFailedLookUpOncePerName) {
    TTempFolder folder;
    TFakeProcessServices processes;
    TFakeUiLoop ui;
    TAppFunc log(folder.Path());
    TEncoderControl control(processes, ui, log);
    // With an empty table both names are still looked up, once each, which gives exactly two
    // failed look-up lines and no kill.
    control.StopEncoder(folder.Path() + "evc");
    EXPECT_EQ(LogMessages(folder.Path()),
              (std::vector<std::string>{"Get Process id error.", "Get Process id error."}));
    EXPECT_TRUE(processes.KillAttempts.empty());
}

TEST(EncoderControl, ProcessThatCannotBeKilledIsGivenUpOn) {
    TTempFolder folder;
    TFakeProcessServices processes;
    processes.Add(41, "revc", "/opt/c/revc");
    processes.Add(42, "evc", "/opt/c/evc");
    processes.Unkillable = {41, 42};
    TFakeUiLoop ui;
    int pumped = 0;
    TAppFunc log(folder.Path());
    TEncoderControl control(processes, ui, log, 300);
    // The event is queued before the stop, so a count of 1 proves that StopEncoder serves the UI
    // loop while it waits.
    ui.Post([&] { ++pumped; });
    control.StopEncoder("/opt/c/revc");

    // Both rounds tried, each until it gave up; events were served in between.
    EXPECT_GE(std::count(processes.KillAttempts.begin(), processes.KillAttempts.end(), 41), 2);
    EXPECT_GE(std::count(processes.KillAttempts.begin(), processes.KillAttempts.end(), 42), 2);
    EXPECT_EQ(pumped, 1);
    std::vector<std::string> messages = LogMessages(folder.Path());
    EXPECT_EQ(Count(messages, "Get Process id error."), 0);
    // The process table still holds both pids, so no look-up fails; every failed kill logs one
    // line, and each of the two rounds adds one more when it gives up.
    EXPECT_EQ(Count(messages, "Terminate process error."),
              static_cast<long>(processes.KillAttempts.size()) + 2)
        << "one line per failed kill and one per round given up";
}

TEST(EncoderControl, KillMatchesTheNameOrTheWholeExecutableName) {
    TTempFolder folder;
    TAppFunc log(folder.Path());
    TFakeUiLoop ui;
    struct Case {
        TProcessEntry entry;
        std::string name;
        bool killed;
    } cases[] = {
        {{7, 1, "evc", "/opt/c/evc"}, "evc", true},
        {{7, 1, "sh", "/opt/c/evc"}, "EVC", true},
        {{7, 1, "sh", "/opt/c/evc"}, "/opt/c/evc", true},
        {{7, 1, "revc", "/opt/c/revc"}, "evc", false},
    };
    // Each case gets a fresh fake table, but the log folder is shared, so the messages of all
    // cases add up in one log. The cases show three ways to match: by the exact name, by the
    // executable's file name without regard to case, or by the whole executable path. A name that
    // merely contains the asked name does not match.
    for (const Case& c : cases) {
        TFakeProcessServices processes;
        processes.Table = {c.entry};
        TEncoderControl control(processes, ui, log);
        EXPECT_EQ(control.KillProcessByName(c.name), c.killed) << c.name;
        EXPECT_EQ(processes.Table.empty(), c.killed) << c.name;
    }
    // A failed kill is the only thing that logs here.
    EXPECT_EQ(LogMessages(folder.Path()), (std::vector<std::string>{"Terminate process error."}));
}
