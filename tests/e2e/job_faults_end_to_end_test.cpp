// Faults during a real job through the main window, with the real evc and ffmpeg: ffmpeg
// missing, the output folder removed or made read-only while a file is converted, a full
// disk, the encoder killed from outside. Each time the job goes on with the next file, the
// failed rows say why and the end's warning names them, no process is left behind, the file
// that stood at an output name beforehand keeps its bytes, and nothing broken is left under an
// output name.

#include "support/ClipMaker.h"
#include "support/MediaFacts.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"
#include "support/WindowWithEncoder.h"

#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

// What stands at the first row's output name before the job; it must keep these bytes.
const std::string kKnownBytes = "a file of the user's, not to be overwritten\n";

// Three rows: two short clips and, between them, a longer one, during whose conversion the
// fault strikes. The output folder holds a file of the user's at the first row's name.
struct TFaultJob : TWindowWithEncoder {
    explicit TFaultJob(double middleSeconds = 20.0) {
        MakeClip(first, 2.0);
        TClip middle;
        middle.Seconds = middleSeconds;
        middle.Size = "320x240";
        middle.FrameRate = 15;
        MakeClip(second, middle);
        MakeClip(third, 2.0);
        fs::create_directories(output);
    }
    // Adds the three clips, writes the user's file and converts; returns when the job ended.
    void AddAndConvert() {
        WriteWholeFile(known, kKnownBytes);
        wiring->Sources().Controller().DropFlow({first, second, third});
        ASSERT_EQ(List().Count(), 3u);
        watchdog.At("the job");
        Form().btnConvert->click();
        ASSERT_FALSE(watchdog.Fired()) << "the job hung";
        ASSERT_FALSE(wiring->Job().IsRunning());
    }

    TWatchdog watchdog;
    const std::string first = in + "first.avi";
    const std::string second = in + "second.avi";
    const std::string third = in + "third.avi";
    const std::string known = output + "/first.mp4";
};

// Runs act(evc's pid) once, on the UI thread while the job waits, as soon as the encoder of
// source has its ffmpeg writing the output (under evc's temporary name, ".evc-unfinished-...").
class TWhileEncoding {
public:
    TWhileEncoding(std::string source, std::function<void(int)> act)
        : Source(std::move(source)), Act(std::move(act)) {
        QObject::connect(&Timer, &QTimer::timeout, [this] { Look(); });
        Timer.start(5);
    }
    bool Struck() const { return Done; }

private:
    void Look() {
        if (Done)
            return;
        const std::vector<TProcessEntry> table = ReadProcessTable(false);
        for (const TProcessEntry& evc : DescendantsOf(table, ::getpid())) {
            if (evc.CommandName != "evc" || !Mentions(evc.Pid, Source))
                continue;
            for (const TProcessEntry& child : table)
                if (child.ParentPid == evc.Pid && child.CommandName == "ffmpeg" &&
                    Mentions(child.Pid, ".evc-unfinished-")) {
                    Done = true;
                    Act(evc.Pid);
                    return;
                }
        }
    }
    static bool Mentions(int pid, const std::string& text) {
        return ReadWholeFile("/proc/" + std::to_string(pid) + "/cmdline").find(text) !=
               std::string::npos;
    }

    std::string Source;
    std::function<void(int)> Act;
    QTimer Timer;
    bool Done = false;
};

// What a row should have become.
struct TRowEnd {
    std::string Source;
    TRowOutcomeKind Kind;
    std::string OutputName = {}; // Done: the name in the output folder; "": removed since
    std::string Reason = {};     // Failed: a part of the reason
};

// The checks every fault shares, after the job: the rows, the files in the output folder
// (the user's file with its bytes where it is expected, the converted files playable, nothing
// else), the end's warning, the log, and no process left.
// temporariesLeft: how many of evc's temporary files a folder that refused their removal
// still holds.
void CheckJobEnd(TFaultJob& run, const std::vector<TRowEnd>& rows, bool userFileStays = true,
                 std::size_t temporariesLeft = 0) {
    std::vector<std::string> names;
    if (userFileStays) {
        names.push_back("first.mp4");
        EXPECT_EQ(ReadWholeFile(run.known), kKnownBytes) << "the user's file was overwritten";
    }
    std::string failed;
    for (const TRowEnd& row : rows) {
        const TRowOutcome& outcome = run.OutcomeOf(row.Source);
        EXPECT_EQ(outcome.Kind, row.Kind) << row.Source << ": " << OutcomeText(outcome);
        if (row.Kind == TRowOutcomeKind::Done && !row.OutputName.empty()) {
            EXPECT_EQ(outcome.OutputPath, run.output + "/" + row.OutputName);
            const TMediaFacts facts = ProbeMedia(outcome.OutputPath);
            EXPECT_TRUE(facts.Has("video")) << outcome.OutputPath;
            EXPECT_GT(facts.Seconds(), 1.5) << outcome.OutputPath;
            names.push_back(row.OutputName);
        } else if (row.Kind == TRowOutcomeKind::Failed) {
            EXPECT_NE(outcome.Reason.find(row.Reason), std::string::npos)
                << row.Source << ": " << outcome.Reason;
            failed += "\n" + row.Source;
            EXPECT_NE(run.Log().find("|Not converted: " + row.Source + ": " + outcome.Reason),
                      std::string::npos)
                << "the log does not say why " << row.Source << " failed";
        }
        EXPECT_NE(run.Log().find("|Encoder exit code "), std::string::npos);
        EXPECT_NE(run.Log().find(": " + row.Source + "\r\n"), std::string::npos)
            << "no exit status logged for " << row.Source;
    }
    std::sort(names.begin(), names.end());
    if (fs::exists(run.output)) {
        std::vector<std::string> found = NamesIn(run.output);
        const auto temporaries =
            std::stable_partition(found.begin(), found.end(), [](const auto& name) {
                return name.rfind(".evc-unfinished-", 0) != 0;
            });
        EXPECT_EQ(static_cast<std::size_t>(found.end() - temporaries), temporariesLeft);
        found.erase(temporaries, found.end());
        EXPECT_EQ(found, names);
    } else
        EXPECT_TRUE(names.empty());

    if (failed.empty()) {
        EXPECT_TRUE(run.fakes.Messages.Shown.empty());
    } else {
        ASSERT_EQ(run.fakes.Messages.Shown.size(), 1u);
        EXPECT_EQ(run.fakes.Messages.Shown[0].first, "Some files could not be converted:" + failed);
    }
    EXPECT_EQ(DescendantNames(), std::vector<std::string>{});
    // A grandchild set free by its parent's death is no descendant: none may work on our files.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ProcessesMentioning(run.tmp.Path()).empty() && std::chrono::steady_clock::now() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ProcessesMentioning(run.tmp.Path()), std::vector<int>{});
}

// Sets an environment variable for one scope.
class TScopedEnvironment {
public:
    TScopedEnvironment(const char* name, const std::string& value) : Name(name) {
        if (const char* old = std::getenv(name))
            Old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~TScopedEnvironment() {
        if (Old)
            ::setenv(Name, Old->c_str(), 1);
        else
            ::unsetenv(Name);
    }
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

private:
    const char* Name;
    std::optional<std::string> Old;
};

TEST(JobFaultsEndToEnd, WithoutFfmpegEveryRowFailsSayingSo) {
    TFaultJob run(2.0);
    // evc looks for ffmpeg beside itself, then along PATH: neither has one now.
    fs::create_directories(run.tmp.Path() + "no ffmpeg here");
    TScopedEnvironment path("PATH", run.tmp.Path() + "no ffmpeg here");
    run.AddAndConvert();
    CheckJobEnd(run, {{run.first, TRowOutcomeKind::Failed, "", "ffmpeg not found"},
                      {run.second, TRowOutcomeKind::Failed, "", "ffmpeg not found"},
                      {run.third, TRowOutcomeKind::Failed, "", "ffmpeg not found"}});
}

TEST(JobFaultsEndToEnd, TheOutputFolderRemovedMidJobFailsThatRowAndTheNextIsConverted) {
    TFaultJob run;
    TWhileEncoding fault(run.second, [&](int) { fs::remove_all(run.output); });
    run.AddAndConvert();
    ASSERT_TRUE(fault.Struck());
    // The user's file and the first row's went with the folder; the next row made the folder
    // again.
    CheckJobEnd(run,
                {{run.first, TRowOutcomeKind::Done, ""},
                 {run.second, TRowOutcomeKind::Failed, "", "No such file or directory"},
                 {run.third, TRowOutcomeKind::Done, "third.mp4"}},
                false);
}

TEST(JobFaultsEndToEnd, TheOutputFolderMadeReadOnlyMidJobFailsTheRowsThatCannotWrite) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "runs as root, whom a folder's mode cannot keep from writing in it";
    TFaultJob run;
    TWhileEncoding fault(run.second, [&](int) {
        fs::permissions(run.output, fs::perms::owner_read | fs::perms::owner_exec);
    });
    run.AddAndConvert();
    ASSERT_TRUE(fault.Struck());
    fs::permissions(run.output, fs::perms::owner_all);
    // The failed run's temporary file could not be removed from the read-only folder: it
    // stays under its hidden name, never under the output's.
    CheckJobEnd(run,
                {{run.first, TRowOutcomeKind::Done, "first_1.mp4"},
                 {run.second, TRowOutcomeKind::Failed, "", "Permission denied"},
                 {run.third, TRowOutcomeKind::Failed, "", "Permission denied"}},
                true, 1);

    // The next conversion into the folder, writable again, clears it away.
    run.List().SetChecked(0, false);
    run.List().SetChecked(1, false);
    run.Form().btnConvert->click();
    EXPECT_EQ(run.OutcomeOf(run.third).Kind, TRowOutcomeKind::Done);
    EXPECT_EQ(NamesIn(run.output),
              (std::vector<std::string>{"first.mp4", "first_1.mp4", "third.mp4"}));
}

// The middle clip's output (30 s at 320x240) needs far more room than 256 KiB; the short
// ones' fit.
TEST(JobFaultsEndToEnd, AFullDiskFailsTheRowThatDoesNotFitAndTheNextIsConverted) {
    TFaultJob run(30.0);
    if (::mount("tmpfs", run.output.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                     << "); the file size limit test stands in for a full disk";
    struct TUnmount {
        std::string Folder;
        ~TUnmount() { ::umount2(Folder.c_str(), MNT_DETACH); }
    } unmount{run.output};
    run.AddAndConvert();
    CheckJobEnd(run, {{run.first, TRowOutcomeKind::Done, "first_1.mp4"},
                      {run.second, TRowOutcomeKind::Failed, "", "No space left on device"},
                      {run.third, TRowOutcomeKind::Done, "third.mp4"}});
}

// Where no file system can be mounted, a full disk is played by a file size limit
// (RLIMIT_FSIZE) on the encoder and what it starts: a write past it fails.
TEST(JobFaultsEndToEnd, AFileSizeLimitFailsTheRowThatDoesNotFitAndTheNextIsConverted) {
    TFaultJob run(30.0);
    // evc in the program folder becomes a script that starts the real one under the limit.
    fs::create_directories(run.program + "real");
    fs::rename(run.program + "evc", run.program + "real/evc");
    WriteWholeFile(run.program + "evc", "#!/bin/sh\nexec prlimit --fsize=262144 --core=0 -- '" +
                                            run.program + "real/evc' \"$@\"\n");
    fs::permissions(run.program + "evc", fs::perms::owner_all);
    run.AddAndConvert();
    CheckJobEnd(run, {{run.first, TRowOutcomeKind::Done, "first_1.mp4"},
                      {run.second, TRowOutcomeKind::Failed, "", "File size limit exceeded"},
                      {run.third, TRowOutcomeKind::Done, "third.mp4"}});
}

TEST(JobFaultsEndToEnd, AnEncoderKilledFromOutsideFailsItsRowAndTheNextIsConverted) {
    TFaultJob run;
    TWhileEncoding fault(run.second, [](int evc) { ::kill(evc, SIGKILL); });
    run.AddAndConvert();
    ASSERT_TRUE(fault.Struck());
    // The killed run's temporary file is cleared away by the next run in that folder.
    CheckJobEnd(run, {{run.first, TRowOutcomeKind::Done, "first_1.mp4"},
                      {run.second, TRowOutcomeKind::Failed, "", "signal 9 (Killed)"},
                      {run.third, TRowOutcomeKind::Done, "third.mp4"}});
}

} // namespace
