// Files that are no good media, mixed with good clips, added through the real main window
// and converted by the real evc and ffmpeg: nothing crashes or hangs, each file that cannot be
// read brings up the "Error Info" dialog once, a file that is no source at all is passed over
// in silence, a row whose file went bad after it was added fails with the reason, every good
// row is converted, and nothing is written under an output name for a row that failed.

#include "support/ClipMaker.h"
#include "support/MediaFacts.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"
#include "support/WindowWithEncoder.h"

#include <QPushButton>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

constexpr const char* kErrorInfoText =
    "Files reading error! Please check your files or install a new codec.You can click the "
    "link to download the lastest codec.";

void WriteRandomBytes(const std::string& path, std::size_t count) {
    std::mt19937 bytes(17);
    std::string content(count, '\0');
    for (char& c : content)
        c = static_cast<char>(bytes() & 0xFF);
    WriteWholeFile(path, content);
}

// Keeps the first fraction of path's bytes.
void CutFile(const std::string& path, double fraction) {
    fs::resize_file(
        path, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(path)) * fraction));
}

void MakeFifo(const std::string& path) {
    if (::mkfifo(path.c_str(), 0644) != 0)
        throw std::runtime_error("mkfifo " + path);
}

// What becomes of one source.
enum class TExpect {
    Refused,   // the "Error Info" dialog once, no row
    Passed,    // no dialog, no row: no source at all
    Converted, // a row, converted to its own name
    Failed,    // a row that fails when it is converted
};

struct TBadSource {
    std::string Name;                                  // in the sources folder
    std::function<void(const std::string&)> Make;      // before it is added
    std::function<void(const std::string&)> Afterward; // after it was added, before Convert
    TExpect Expect;
    std::string Reason = {}; // Failed: a part of the row's reason; Converted: of its note
};

TEST(BadMediaEndToEnd, BadFilesAreRefusedOnceOrFailAloneAndEveryGoodRowIsConverted) {
    TWatchdog watchdog(60);
    TWindowWithEncoder run;
    auto clip = [](const std::string& path) { MakeClip(path, 2.0); };
    // An MP4 of 4 s with its index in front, cut after 60 %: it opens and states 4 s.
    auto cutWithIndexInFront = [&run](const std::string& path) {
        const std::string whole = run.tmp.Path() + "whole.mp4";
        MakeClip(whole, 4.0);
        ASSERT_TRUE(RunQuietly({"ffmpeg", "-nostdin", "-v", "error", "-i", whole, "-c", "copy",
                                "-movflags", "+faststart", path}));
        CutFile(path, 0.6);
    };
    const std::vector<TBadSource> sources = {
        {"good one.avi", clip, nullptr, TExpect::Converted},
        {"noise.mp4", [](const std::string& p) { WriteRandomBytes(p, 64 * 1024); }, nullptr,
         TExpect::Refused},
        {"really an mp4.avi",
         [](const std::string& p) {
             MakeClip(p + ".mp4", 2.0);
             fs::rename(p + ".mp4", p);
         },
         nullptr, TExpect::Converted},
        {"cut short.mp4",
         [](const std::string& p) {
             MakeClip(p, 3.0);
             CutFile(p, 0.5);
         },
         nullptr, TExpect::Refused},
        {"a clip.txt", clip, nullptr, TExpect::Passed},
        {"empty.mp4", [](const std::string& p) { WriteWholeFile(p, ""); }, nullptr,
         TExpect::Refused},
        {"folder.mp4", [](const std::string& p) { fs::create_directory(p); }, nullptr,
         TExpect::Passed},
        {"good two.mp4", clip, nullptr, TExpect::Converted},
        {"pipe.mp4", MakeFifo, nullptr, TExpect::Refused},
        {"gone.mp4", clip, [](const std::string& p) { fs::remove(p); }, TExpect::Failed,
         "No such file or directory"},
        {"became a pipe.mp4", clip,
         [](const std::string& p) {
             fs::remove(p);
             MakeFifo(p);
         },
         TExpect::Failed, "not a regular file"},
        {"cut with index in front.mp4", cutWithIndexInFront, nullptr, TExpect::Converted,
         "shorter than the 4.00 s asked"},
    };

    watchdog.At("adding");
    TErrorInfoCloser errorInfo;
    for (const TBadSource& source : sources) {
        const std::string path = run.in + source.Name;
        source.Make(path);
        const std::size_t rowsBefore = run.List().Count();
        const std::size_t shownBefore = errorInfo.Messages.size();
        run.wiring->Sources().Controller().DropFlow({path});
        const bool hasRow = source.Expect == TExpect::Converted || source.Expect == TExpect::Failed;
        EXPECT_EQ(run.List().Count(), rowsBefore + (hasRow ? 1 : 0)) << source.Name;
        EXPECT_EQ(errorInfo.Messages.size() - shownBefore,
                  source.Expect == TExpect::Refused ? 1u : 0u)
            << source.Name;
    }
    for (const std::string& message : errorInfo.Messages)
        EXPECT_EQ(message, kErrorInfoText);
    for (const TBadSource& source : sources)
        if (source.Afterward)
            source.Afterward(run.in + source.Name);

    watchdog.At("the job");
    run.Form().btnConvert->click(); // returns when the job has ended
    ASSERT_FALSE(watchdog.Fired()) << "the job hung";
    ASSERT_FALSE(run.wiring->Job().IsRunning());

    std::vector<std::string> expectedNames;
    std::string failedList;
    for (const TBadSource& source : sources) {
        const std::string path = run.in + source.Name;
        if (source.Expect == TExpect::Converted) {
            const std::string base = source.Name.substr(0, source.Name.rfind('.'));
            const TRowOutcome& outcome = run.OutcomeOf(path);
            EXPECT_EQ(outcome.Kind, TRowOutcomeKind::Done) << source.Name << ": " << outcome.Reason;
            if (source.Reason.empty())
                EXPECT_EQ(outcome.Reason, "");
            else
                EXPECT_NE(outcome.Reason.find(source.Reason), std::string::npos) << outcome.Reason;
            EXPECT_EQ(outcome.OutputPath, run.output + "/" + base + ".mp4");
            const TMediaFacts facts = ProbeMedia(outcome.OutputPath);
            EXPECT_TRUE(facts.Has("video")) << source.Name;
            EXPECT_GT(facts.Seconds(), 1.5) << source.Name;
            expectedNames.push_back(base + ".mp4");
        } else if (source.Expect == TExpect::Failed) {
            const TRowOutcome& outcome = run.OutcomeOf(path);
            EXPECT_EQ(outcome.Kind, TRowOutcomeKind::Failed) << source.Name;
            EXPECT_NE(outcome.Reason.find(source.Reason), std::string::npos)
                << source.Name << ": " << outcome.Reason;
            failedList += "\n" + path;
        }
    }
    // Only the good rows' files, nothing under a failed row's name, no temporary left.
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(NamesIn(run.output), expectedNames);

    // The end's warning names the failed rows, once each.
    ASSERT_FALSE(run.fakes.Messages.Shown.empty());
    EXPECT_EQ(run.fakes.Messages.Shown[0].first.rfind(
                  "Some files could not be converted:" + failedList, 0),
              0u)
        << run.fakes.Messages.Shown[0].first;
    EXPECT_TRUE(DescendantNames().empty());
    EXPECT_TRUE(ProcessesMentioning(run.tmp.Path()).empty());
}

// Root reads whatever the mode says, so only another user can see a file refused for it.
TEST(BadMediaEndToEnd, AnUnreadableFileIsRefusedOnceAndOneMadeUnreadableLaterFails) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "runs as root, whom a file's mode cannot keep from reading it";
    TWatchdog watchdog;
    TWindowWithEncoder run;
    const std::string locked = run.in + "locked.mp4";
    const std::string lockedLater = run.in + "locked later.mp4";
    const std::string good = run.in + "good.mp4";
    for (const std::string& path : {locked, lockedLater, good})
        MakeClip(path, 2.0);
    fs::permissions(locked, fs::perms::none);

    TErrorInfoCloser errorInfo;
    run.wiring->Sources().Controller().DropFlow({locked, lockedLater, good});
    EXPECT_EQ(errorInfo.Messages, std::vector<std::string>{kErrorInfoText});
    ASSERT_EQ(run.List().Count(), 2u);
    fs::permissions(lockedLater, fs::perms::none);

    run.Form().btnConvert->click();
    ASSERT_FALSE(watchdog.Fired()) << "the job hung";
    const TRowOutcome& failed = run.OutcomeOf(lockedLater);
    EXPECT_EQ(failed.Kind, TRowOutcomeKind::Failed);
    EXPECT_NE(failed.Reason.find("Permission denied"), std::string::npos) << failed.Reason;
    EXPECT_EQ(run.OutcomeOf(good).Kind, TRowOutcomeKind::Done);
    EXPECT_EQ(NamesIn(run.output), std::vector<std::string>{"good.mp4"});
    EXPECT_TRUE(DescendantNames().empty());
}

} // namespace
