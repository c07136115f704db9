#include "engine/ConversionJob.h"

#include "foundation/Log.h"
#include "shell/JobProgressContext.h"
#include "support/FakeDesktopNotifier.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeUiLoop.h"
#include "support/JobFakes.h"
#include "support/ProcessTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace clavenor;
using namespace clavenor::testing;

namespace {

class TSeenDesktop : public TFakeDesktopServices {
public:
    explicit TSeenDesktop(TSeen& seen) : Seen(seen) {}
    bool OpenWithDesktop(const std::string& target) override {
        Seen.push_back("open " + target);
        return TFakeDesktopServices::OpenWithDesktop(target);
    }
    bool PowerOff() override {
        Seen.push_back("power off");
        return TFakeDesktopServices::PowerOff();
    }

private:
    TSeen& Seen;
};

// A program folder with fake encoders named evc, all of which note the path they were given
// in runs.txt: evc prints one progress line and ends; slow/evc prints one and then waits on
// its stdin, which is never written, until it is killed; fail/evc ends with code 3; short/evc
// reports a short output and ends with code 65; full/evc prints progress and then what
// ffmpeg prints when the disk is full, and ends with code 1. The builder picks by the source
// path: ".../slow-*", ".../fail-*", ".../short-*", ".../full-*", ".../missing-*" (no such
// executable), ".../none-*" (no known form: an empty command), anything else evc.
class JobTest : public ::testing::Test {
protected:
    JobTest() {
        const std::string note = "echo \"$1\" >> '" + Folder.Path() + "runs.txt'\n";
        std::filesystem::create_directory(Folder.Path() + "slow");
        std::filesystem::create_directory(Folder.Path() + "fail");
        WriteScript(Folder.Path() + "evc", note + "echo 'frame=  1 time=00:00:01.00'\n");
        WriteScript(Folder.Path() + "slow/evc", note + "echo 'frame=  1 time=00:00:01.00'\n"
                                                       "read x\n");
        WriteScript(Folder.Path() + "fail/evc", note + "echo 'no such file' >&2\nexit 3\n");
        std::filesystem::create_directory(Folder.Path() + "short");
        WriteScript(Folder.Path() + "short/evc",
                    note + "echo 'evc: the output is 4.48 s long, shorter than the 10.00 s "
                           "asked (the source ends early or is damaged)' >&2\nexit 65\n");
        std::filesystem::create_directory(Folder.Path() + "full");
        WriteScript(Folder.Path() + "full/evc",
                    note + "printf 'frame=   12 q=4.0 size=      64kB time=0.48 bitrate= "
                           "100.0kbits/s\\r'\n"
                           "echo 'Could not write header for output file #0 (incorrect codec "
                           "parameters ?): No space left on device' >&2\n"
                           "echo 'Error initializing output stream 0:0 -- ' >&2\nexit 1\n");
        Builder.Arguments = [this](const std::string& path) -> std::vector<std::string> {
            std::string base = path.substr(path.rfind('/') + 1);
            std::string encoder = Folder.Path() + "evc";
            if (base.rfind("slow-", 0) == 0)
                encoder = Folder.Path() + "slow/evc";
            else if (base.rfind("fail-", 0) == 0)
                encoder = Folder.Path() + "fail/evc";
            else if (base.rfind("short-", 0) == 0)
                encoder = Folder.Path() + "short/evc";
            else if (base.rfind("full-", 0) == 0)
                encoder = Folder.Path() + "full/evc";
            else if (base.rfind("missing-", 0) == 0)
                encoder = Folder.Path() + "missing/evc";
            else if (base.rfind("none-", 0) == 0)
                return {};
            return {encoder, path};
        };
    }

    std::vector<std::string> Runs() const {
        std::vector<std::string> runs;
        std::istringstream in(ReadFile(Folder.Path() + "runs.txt"));
        for (std::string line; std::getline(in, line);)
            runs.push_back(line);
        return runs;
    }

    std::vector<std::string> Logged() const { return LogMessages(Folder.Path()); }

    std::vector<std::string> SeenWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : Seen)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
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
    TSeenDesktop Desktop{Seen};
    TFakeDesktopNotifier Notifier;
    TFakeApplication App{Seen};
    TAppFunc Log{Folder.Path()};
    TConversionJob Job{TJobPorts{Builder, Sources, Progress, Main, Main, Box, Ui, Ui, Processes,
                                 Desktop, Notifier, App, Log},
                       Folder.Path()};
};

} // namespace

TEST_F(JobTest, CheckedRowsRunOneAfterAnotherAndTheOutputFolderIsOpened) {
    Sources.Add("/src/a.avi", true);
    Sources.Add("/src/b.avi", false);
    Sources.Add("/src/c d.avi", true);
    Main.ShowOutputDirectory = true;
    Builder.Folder = "/tmp/my out/";
    Job.RunConversionJob();

    EXPECT_EQ(Runs(), (std::vector<std::string>{"/src/a.avi", "/src/c d.avi"}));
    EXPECT_EQ(Job.State().FilesTotal, 2);
    EXPECT_EQ(Job.State().FilesDone, 2);
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "parameter: " + Folder.Path() + "evc -y -i \"/src/a.avi\"",
                            "Encoder exit code 0: /src/a.avi",
                            "parameter: " + Folder.Path() + "evc -y -i \"/src/c d.avi\"",
                            "Encoder exit code 0: /src/c d.avi",
                        }));
    const std::string piece = "status frame=  1 time=00:00:01.00\n";
    EXPECT_EQ(Seen, (TSeen{
                        "position 0", "show (reset)", "disable", piece, "file /src/a.avi",
                        "refresh", //
                        "position 0", "show", "disable", piece, "file /src/c d.avi", "refresh",
                        "open /tmp/my out/", "hide", "enable", //
                    }));
    EXPECT_TRUE(Processes.OwnDescendants().empty());
}

TEST_F(JobTest, StoppedJobSkipsThePostJobActionsAndTheNextJobPerformsThemAgain) {
    Sources.Add("/src/slow-a.avi", true);
    Sources.Add("/src/b.avi", true);
    Main.ShowOutputDirectory = true;
    Main.Shutdown = true;
    // The user presses Stop and confirms once the first output is shown.
    Progress.OnStatus = [&] {
        Progress.OnStatus = nullptr;
        Ui.Post([&] { Job.RequestStop(); });
    };
    Job.RunConversionJob();

    EXPECT_EQ(Runs(), (std::vector<std::string>{"/src/slow-a.avi"}));
    EXPECT_TRUE(SeenWith("open").empty());
    EXPECT_TRUE(SeenWith("power off").empty());
    EXPECT_TRUE(SeenWith("end program").empty());
    EXPECT_TRUE(SeenWith("message").empty()) << "a run the user stopped is not reported";
    EXPECT_FALSE(Job.State().StopFlag);
    EXPECT_EQ(Seen.back(), "enable");
    EXPECT_TRUE(Processes.OwnDescendants().empty());
    std::vector<std::string> logged = Logged();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "Get Process id error."), 4);
    // Asked to end (SIGTERM), the encoder did so within the bound: it was not killed.
    EXPECT_EQ(logged.back(), "Encoder exit code 143: /src/slow-a.avi");

    Seen.clear();
    Sources.List = {};
    Sources.Add("/src/b.avi", true);
    Job.RunConversionJob();
    EXPECT_EQ(SeenWith("open"), (TSeen{"open /tmp/out put/"}));
    EXPECT_EQ(Seen.back(), "end program");
}

TEST_F(JobTest, ClosingTheProgressWindowStopsButKeepsThePostJobActions) {
    Sources.Add("/src/slow-a.avi", true);
    Sources.Add("/src/b.avi", true);
    Main.ShowOutputDirectory = true;
    Main.Shutdown = true;
    Progress.OnStatus = [&] {
        Progress.OnStatus = nullptr;
        Ui.Post([&] { Job.RequestClose(); });
    };
    Job.RunConversionJob();

    EXPECT_EQ(Runs(), (std::vector<std::string>{"/src/slow-a.avi"}));
    // Power-off, then the end, and nothing after it: the windows stay as they were.
    std::size_t n = Seen.size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ((TSeen{Seen[n - 3], Seen[n - 2], Seen[n - 1]}),
              (TSeen{"open /tmp/out put/", "power off", "end program"}));
    EXPECT_TRUE(Processes.OwnDescendants().empty());
}

TEST_F(JobTest, ShutdownSwitchPowersOffAndEndsTheProgramAlsoWithNothingConverted) {
    for (bool anyChecked : {false, true}) {
        SCOPED_TRACE(anyChecked);
        Seen.clear();
        Sources.List = {};
        Sources.Add("/src/a.avi", anyChecked);
        Main.Shutdown = true;
        Job.RunConversionJob();
        ASSERT_GE(Seen.size(), 2u);
        EXPECT_EQ(Seen[Seen.size() - 2], "power off");
        EXPECT_EQ(Seen.back(), "end program");
        EXPECT_TRUE(SeenWith("hide").empty());
    }
    EXPECT_EQ(Runs(), (std::vector<std::string>{"/src/a.avi"}));
}

TEST_F(JobTest, StopBeforeTheEncoderStartsStartsNothing) {
    Sources.Add("/src/a.avi", true);
    Sources.Add("/src/b.avi", true);
    Main.ShowOutputDirectory = true;
    // The click waits in the queue while the window is being shown.
    Progress.OnShow = [&] {
        Progress.OnShow = nullptr;
        Ui.Post([&] { Job.RequestStop(); });
    };
    Job.RunConversionJob();

    EXPECT_TRUE(Runs().empty());
    EXPECT_TRUE(SeenWith("open").empty());
    EXPECT_TRUE(SeenWith("status").empty());
    EXPECT_TRUE(SeenWith("message").empty());
    for (const std::string& line : Logged())
        EXPECT_EQ(line.find("Encoder exit code"), std::string::npos) << line;
}

TEST_F(JobTest, AnotherProgramsEncoderNeitherDelaysTheJobNorIsKilled) {
    std::filesystem::create_directory(Folder.Path() + "other");
    LinkSleeper(Folder.Path() + "other/evc");
    TForeignProcess foreign({Folder.Path() + "other/evc", "120"});

    Sources.Add("/src/a.avi", true);
    Job.RunConversionJob(); // would wait for the foreign evc's end if it looked at it
    EXPECT_EQ(Runs(), (std::vector<std::string>{"/src/a.avi"}));

    Sources.List = {};
    Sources.Add("/src/slow-b.avi", true);
    Progress.OnStatus = [&] {
        Progress.OnStatus = nullptr;
        Ui.Post([&] { Job.RequestStop(); });
    };
    Job.RunConversionJob();
    EXPECT_EQ(Runs(), (std::vector<std::string>{"/src/a.avi", "/src/slow-b.avi"}));
    EXPECT_TRUE(ProcessAlive(foreign.Pid()));
}

TEST_F(JobTest, FailedRunsAreLoggedAndNamedAtTheEnd) {
    Sources.Add("/src/fail-a.avi", true);
    Sources.Add("/src/missing-b.avi", true);
    Sources.Add("/src/none-c.avi", true);
    Sources.Add("/src/d.avi", true);
    Main.ShowOutputDirectory = true;
    Job.RunConversionJob();

    EXPECT_EQ(Runs(), (std::vector<std::string>{"/src/fail-a.avi", "/src/d.avi"}));
    EXPECT_EQ(Job.State().FilesDone, 4);
    std::vector<std::string> logged = Logged();
    for (const char* line :
         {"Encoder exit code 3: /src/fail-a.avi", "Not converted: /src/fail-a.avi: no such file",
          "Encoder exit code -1: /src/missing-b.avi",
          "Not converted: /src/missing-b.avi: the encoder could not be started",
          "parameter: ", "Encoder exit code -1: /src/none-c.avi"})
        EXPECT_NE(std::find(logged.begin(), logged.end(), line), logged.end()) << line;
    // The post-job actions still run; the warning comes last, over the enabled main window.
    std::size_t n = Seen.size();
    ASSERT_GE(n, 4u);
    EXPECT_EQ((TSeen{Seen[n - 4], Seen[n - 3], Seen[n - 2], Seen[n - 1]}),
              (TSeen{"open /tmp/out put/", "hide", "enable",
                     "message 1 Some files could not be converted:\n/src/fail-a.avi\n"
                     "/src/missing-b.avi\n/src/none-c.avi"}));
}

TEST_F(JobTest, ShortOutputsAreNamedApartWithBothLengths) {
    Sources.Add("/src/short-a.avi", true);
    Sources.Add("/src/fail-b.avi", true);
    Sources.Add("/src/c.avi", true);
    Job.RunConversionJob();

    EXPECT_EQ(Runs(),
              (std::vector<std::string>{"/src/short-a.avi", "/src/fail-b.avi", "/src/c.avi"}));
    std::vector<std::string> logged = Logged();
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Encoder exit code 65: /src/short-a.avi"),
              logged.end());
    EXPECT_EQ(Seen.back(), "message 1 Some files could not be converted:\n/src/fail-b.avi\n\n"
                           "Some files were converted shorter than asked (encoder exit code "
                           "65); their source ends early or is damaged:\n/src/short-a.avi (the "
                           "output is 4.48 s long, shorter than the 10.00 s asked (the source "
                           "ends early or is damaged))");
}

TEST_F(JobTest, FailuresOfAJobThatPowersOffAreOnlyLogged) {
    Sources.Add("/src/fail-a.avi", true);
    Main.Shutdown = true;
    Job.RunConversionJob();
    EXPECT_TRUE(SeenWith("message").empty());
    EXPECT_EQ(Seen.back(), "end program");
    const std::vector<std::string> logged = Logged();
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{logged[logged.size() - 2], logged.back()}),
              (std::vector<std::string>{"Encoder exit code 3: /src/fail-a.avi",
                                        "Not converted: /src/fail-a.avi: no such file"}));
}

TEST_F(JobTest, EmptyListIsWarnedAboutAndNothingElseHappens) {
    Main.ShowOutputDirectory = true;
    Main.Shutdown = true;
    Job.RunConversionJob();
    EXPECT_EQ(Seen, (TSeen{"message 1 Please add media files you want to convert into the list.",
                           "hide", "enable"}));
    EXPECT_TRUE(Builder.Built.empty());
}

TEST_F(JobTest, BuildErrorEndsTheJobAndTheNextJobCanRun) {
    Sources.Add("/src/a.avi", true);
    Sources.Add("/src/b.avi", true);
    Builder.ThrowFor = "/src/b.avi";
    EXPECT_THROW(Job.RunConversionJob(), std::runtime_error);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"/src/a.avi"}));
    EXPECT_FALSE(Main.Enabled) << "the windows keep their state at the error";
    EXPECT_FALSE(Job.IsRunning());

    Builder.ThrowFor.clear();
    Job.RunConversionJob();
    EXPECT_EQ(Runs().size(), 3u);
    EXPECT_TRUE(Main.Enabled);
}

// The progress window can still be up when no job runs: after a build error it stays shown,
// and a Stop question may be answered after the job it was asked for has ended. Confirming
// then stops nothing, and the next job still performs its post-job actions.
TEST_F(JobTest, AStopConfirmedWhenNoJobRunsDoesNotCarryOverToTheNextJob) {
    Main.ShowOutputDirectory = true;
    Sources.Add("/src/a.avi", true);
    Sources.Add("/src/b.avi", true);
    Builder.ThrowFor = "/src/b.avi";
    EXPECT_THROW(Job.RunConversionJob(), std::runtime_error);
    Job.RequestStop(); // the user escapes through the progress window left on screen
    Job.RequestClose();
    EXPECT_FALSE(Job.State().StopFlag);

    Builder.ThrowFor.clear();
    Seen.clear();
    Job.RunConversionJob();
    EXPECT_EQ(Runs().size(), 3u);
    EXPECT_EQ(SeenWith("open"), (TSeen{"open /tmp/out put/"}));
}

TEST_F(JobTest, ConvertDuringAJobDoesNotStartASecondOne) {
    Sources.Add("/src/a.avi", true);
    Sources.Add("/src/b.avi", true);
    Progress.OnStatus = [&] {
        Progress.OnStatus = nullptr;
        Ui.Post([&] { Job.RunConversionJob(); });
    };
    Job.RunConversionJob();
    EXPECT_EQ(Runs(), (std::vector<std::string>{"/src/a.avi", "/src/b.avi"}));
}

// The progress window's Stop reaches the job through its context: the main window comes
// back first, also when no job runs any more (a build error ended it with the window up).
TEST_F(JobTest, TheProgressWindowsStopGivesTheMainWindowBackAndStopsTheJob) {
    TJobProgressContext context(Main);
    context.AttachJob(Job);
    Main.Enabled = false;
    context.Stop();
    EXPECT_TRUE(Main.Enabled);
    EXPECT_FALSE(Job.State().StopFlag); // no job: nothing to stop

    Sources.Add("/src/a.avi", true);
    Sources.Add("/src/b.avi", true);
    Main.ShowOutputDirectory = true;
    Progress.OnShow = [&] {
        Progress.OnShow = nullptr;
        Ui.Post([&] { context.Stop(); });
    };
    Job.RunConversionJob();
    EXPECT_TRUE(Runs().empty());
    EXPECT_TRUE(SeenWith("open").empty()); // a stopped job skips the post-job actions
    EXPECT_TRUE(Main.Enabled);
}

// Each converted row is left with its outcome: done with the file made, failed with the
// encoder's last error line, or failed with what is known when the encoder said nothing.
TEST_F(JobTest, EachConvertedRowIsLeftWithItsOutcome) {
    Sources.Add("/src/a.avi", true);
    Sources.Add("/src/full-b.avi", true);
    Sources.Add("/src/fail-c.avi", true);
    Sources.Add("/src/missing-d.avi", true);
    Sources.Add("/src/e.avi", false);
    Job.RunConversionJob();

    using K = TRowOutcomeKind;
    const std::map<std::string, TRowOutcome> expected = {
        {"/src/a.avi", {K::Done, "/tmp/out put/a.mp4", ""}},
        {"/src/full-b.avi",
         {K::Failed, "",
          "Could not write header for output file #0 (incorrect codec parameters ?): No space "
          "left on device"}},
        {"/src/fail-c.avi", {K::Failed, "", "no such file"}},
        {"/src/missing-d.avi", {K::Failed, "", "the encoder could not be started"}},
    };
    EXPECT_EQ(Sources.Outcomes, expected) << "an unchecked row is not touched";
    // Every row is cleared when its conversion begins, then given its outcome.
    ASSERT_EQ(Sources.OutcomeCalls.size(), 8u);
    for (std::size_t i = 0; i < 8; i += 2)
        EXPECT_EQ(Sources.OutcomeCalls[i], TRowOutcome{}) << i;
}

TEST_F(JobTest, AnEncoderThatSaysNothingFailsWithItsExitCode) {
    WriteScript(Folder.Path() + "fail/evc", "exit 3\n");
    Sources.Add("/src/fail-a.avi", true);
    Job.RunConversionJob();
    EXPECT_EQ(Sources.Outcomes["/src/fail-a.avi"],
              (TRowOutcome{TRowOutcomeKind::Failed, "", "the encoder ended with exit code 3"}));
}

TEST_F(JobTest, AnEncoderEndedByASignalFailsNamingTheSignal) {
    WriteScript(Folder.Path() + "fail/evc", "kill -KILL $$\n");
    Sources.Add("/src/fail-a.avi", true);
    Job.RunConversionJob();
    EXPECT_EQ(
        Sources.Outcomes["/src/fail-a.avi"],
        (TRowOutcome{TRowOutcomeKind::Failed, "", "the encoder was ended by signal 9 (Killed)"}));
}

// A row's file that became a pipe after it was added would keep the encoder waiting for a
// writer for ever: it fails at once and the job goes on.
TEST_F(JobTest, ARowWhoseFileIsNoLongerARegularFileFailsWithoutAnEncoder) {
    const std::string pipe = Folder.Path() + "pipe.avi";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Sources.Add(pipe, true);
    Sources.Add("/src/b.avi", true);
    Job.RunConversionJob();

    EXPECT_EQ(Runs(), std::vector<std::string>{"/src/b.avi"});
    EXPECT_EQ(Sources.Outcomes[pipe],
              (TRowOutcome{TRowOutcomeKind::Failed, "", "the source is not a regular file"}));
    EXPECT_EQ(Sources.Outcomes["/src/b.avi"].Kind, TRowOutcomeKind::Done);
    EXPECT_EQ(Job.State().FilesDone, 2);
    const std::vector<std::string> logged = Logged();
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "Not converted: " + pipe + ": the source is not a regular file"),
              logged.end());
    EXPECT_EQ(Seen.back(), "message 1 Some files could not be converted:\n" + pipe);
}

TEST_F(JobTest, AStoppedRowIsMarkedStoppedAndTheRowsAfterItKeepTheirOutcome) {
    const TRowOutcome earlier{TRowOutcomeKind::Done, "/old/b.mp4", ""};
    Sources.Add("/src/slow-a.avi", true);
    Sources.Add("/src/b.avi", true);
    Sources.Outcomes["/src/b.avi"] = earlier; // from a job before
    Progress.OnStatus = [&] {
        Progress.OnStatus = nullptr;
        Ui.Post([&] { Job.RequestStop(); });
    };
    Job.RunConversionJob();
    EXPECT_EQ(Sources.Outcomes["/src/slow-a.avi"], (TRowOutcome{TRowOutcomeKind::Stopped, "", ""}));
    EXPECT_EQ(Sources.Outcomes["/src/b.avi"], earlier);

    // Closing the progress window stops the row as well.
    Sources.List = {};
    Sources.Add("/src/slow-c.avi", true);
    Progress.OnStatus = [&] {
        Progress.OnStatus = nullptr;
        Ui.Post([&] { Job.RequestClose(); });
    };
    Job.RunConversionJob();
    EXPECT_EQ(Sources.Outcomes["/src/slow-c.avi"], (TRowOutcome{TRowOutcomeKind::Stopped, "", ""}));
}

TEST_F(JobTest, ARowWhoseCommandCannotBeBuiltFailsWithTheError) {
    Sources.Add("/src/a.avi", true);
    Builder.ThrowFor = "/src/a.avi";
    EXPECT_THROW(Job.RunConversionJob(), std::runtime_error);
    EXPECT_EQ(Sources.Outcomes["/src/a.avi"],
              (TRowOutcome{TRowOutcomeKind::Failed, "", "cannot build /src/a.avi"}));
}

TEST_F(JobTest, AShortOutputIsDoneWithTheEncodersNoteOnIt) {
    Sources.Add("/src/short-a.avi", true);
    Job.RunConversionJob();
    EXPECT_EQ(Sources.Outcomes["/src/short-a.avi"],
              (TRowOutcome{TRowOutcomeKind::Done, "/tmp/out put/short-a.mp4",
                           "the output is 4.48 s long, shorter than the 10.00 s asked (the "
                           "source ends early or is damaged)"}));
}

// The user is away from the program when the job ends: a notification says what became of
// the files. The launcher entry follows the job and is cleared at its end.
TEST_F(JobTest, AJobThatEndsWhileTheUserIsAwayEndsWithANotification) {
    for (const char* path : {"/src/a.avi", "/src/full-b.avi", "/src/c.avi"})
        Sources.List.push_back({"True", path, "", "00:00:20", "00:00:00", "00:00:10", ""});
    Main.Active = false;
    Job.RunConversionJob();

    EXPECT_EQ(Notifier.Notices,
              (std::vector<std::string>{"Conversion finished | 2 files converted, 1 failed."}));
    ASSERT_FALSE(Notifier.Progress.empty());
    EXPECT_TRUE(std::is_sorted(Notifier.Progress.begin(), Notifier.Progress.end()));
    EXPECT_GE(Notifier.Progress.front(), 0.0);
    EXPECT_LE(Notifier.Progress.back(), 1.0);
    EXPECT_EQ(Notifier.ProgressEnds, 1);
    // The window heard the time left with every call: the job is too young for an estimate.
    ASSERT_EQ(Progress.Files.size(), 3u);
    EXPECT_EQ(Progress.Files[0].TimeLeft, "Time left: estimating...");
    ASSERT_FALSE(Progress.Pieces.empty());
    EXPECT_EQ(Progress.Pieces[0].File.TimeLeft, "Time left: estimating...");

    // At the program, the user sees the end for himself.
    Main.Active = true;
    Job.RunConversionJob();
    EXPECT_EQ(Notifier.Notices.size(), 1u);
    EXPECT_EQ(Notifier.ProgressEnds, 2);
}

TEST_F(JobTest, TheNotificationTellsAStoppedJobAndNoJobTellsNothing) {
    Main.Active = false;
    Job.RunConversionJob(); // an empty list: no job ran
    Sources.Add("/src/a.avi", false);
    Job.RunConversionJob(); // nothing checked
    EXPECT_TRUE(Notifier.Notices.empty());
    EXPECT_EQ(Notifier.ProgressEnds, 0);

    Sources.List = {};
    Sources.Add("/src/a.avi", true);
    Sources.Add("/src/slow-b.avi", true);
    Progress.OnStatus = [&] {
        if (Progress.Pieces.back().File.InputPath != "/src/slow-b.avi")
            return;
        Progress.OnStatus = nullptr;
        Ui.Post([&] { Job.RequestStop(); });
    };
    Job.RunConversionJob();
    EXPECT_EQ(Notifier.Notices,
              (std::vector<std::string>{"Conversion stopped | 1 file converted."}));
}

TEST(JobEndNotice, SaysHowManyFilesWereConvertedAndHowManyFailed) {
    struct Case {
        int Converted, Failed;
        bool Stopped;
        const char* Text;
    };
    const Case cases[] = {
        {3, 0, false, "Conversion finished | 3 files converted."},
        {1, 0, false, "Conversion finished | 1 file converted."},
        {2, 1, false, "Conversion finished | 2 files converted, 1 failed."},
        {0, 2, false, "Conversion finished | 0 files converted, 2 failed."},
        {1, 0, true, "Conversion stopped | 1 file converted."},
    };
    for (const Case& c : cases) {
        const TJobEndNotice notice = JobEndNotice(c.Converted, c.Failed, c.Stopped);
        EXPECT_EQ(notice.Summary + " | " + notice.Body, c.Text);
    }
}
