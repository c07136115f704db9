/*
 * Tests how evc's output files are handled on disk: temporary names made beside the output,
 * removal of leftovers from runs that have ended, moving a finished file into place, and reading
 * ffprobe's text about a source. Temporary files are named .evc-unfinished-<pid>-<index>-<output
 * name> in the output's folder. RemoveLeftoverTemporaries uses that pid to tell an ended run from
 * a live one. A TemporaryFile removes its file when it goes out of scope, unless Forget was called
 * first.
 */
#include "encoder/OutputFile.h"
#include "encoder/SourceProbe.h"

#include "EncoderTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace clavenor;
using clavenor::test::FileExists;
using clavenor::test::ReadFile;
using clavenor::test::TempFolder;

TEST(OutputFile, TemporaryFilesKeepTheExtensionAndGoUnlessMovedIntoPlace) {
    TempFolder folder;
    int error = 0;
    std::string kept;
    {
        // Create takes the output path and an index and reports failure as an errno value in
        // error; indexes 0 and 1 give distinct names for the same output.
        std::optional<TemporaryFile> first = TemporaryFile::Create(folder / "clip.mp4", 0, error);
        std::optional<TemporaryFile> second = TemporaryFile::Create(folder / "clip.mp4", 1, error);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->Path(),
                  folder / (".evc-unfinished-" + std::to_string(::getpid()) + "-0-clip.mp4"));
        EXPECT_NE(first->Path(), second->Path());
        // The same name again is refused rather than shared.
        EXPECT_FALSE(TemporaryFile::Create(folder / "clip.mp4", 0, error));
        EXPECT_EQ(error, EEXIST);
        // Forget gives up ownership, so this file outlives the object; without it, the end of the
        // scope would remove it as it removes first.
        kept = second->Path();
        second->Forget();
    }
    EXPECT_TRUE(FileExists(kept));
    EXPECT_FALSE(
        FileExists(folder / (".evc-unfinished-" + std::to_string(::getpid()) + "-0-clip.mp4")));

    // A name too long for the file system keeps its extension.
    std::string longName(300, 'x');
    // A 300-character name is longer than common file systems allow, so the name is cut but still
    // ends in the index and the extension.
    std::optional<TemporaryFile> shortened =
        TemporaryFile::Create(folder / (longName + ".m4a"), 0, error);
    ASSERT_TRUE(shortened);
    EXPECT_TRUE(shortened->Path().ends_with("-0.m4a"));

    // A missing folder is not created: Create fails with ENOENT.
    EXPECT_FALSE(TemporaryFile::Create(folder / "missing/clip.mp4", 0, error));
    EXPECT_EQ(error, ENOENT);
}

TEST(OutputFile, OnlyLeftoversOfEndedRunsAreRemoved) {
    TempFolder folder;
    // A process that has ended, whose pid names the leftover.
    pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    int status;
    ::waitpid(gone, &status, 0);
    std::string leftover = folder / (".evc-unfinished-" + std::to_string(gone) + "-0-a.mp4");
    std::ofstream(leftover) << "half";
    // A file of a run still at work (this process), and files that only look alike.
    int error = 0;
    std::optional<TemporaryFile> mine = TemporaryFile::Create(folder / "b.mp4", 0, error);
    ASSERT_TRUE(mine);
    std::string live = folder / (".evc-unfinished-1-0-c.mp4"); // pid 1 never ends
    std::ofstream(live) << "busy";
    // Has the prefix but not the pid-index-name shape, so it is not taken for a leftover.
    std::string user = folder / ".evc-unfinished-notes.txt";
    std::ofstream(user) << "mine";

    // Returns the number of files removed. Only the ended run's file goes, not this process's, pid
    // 1's or the look-alike.
    EXPECT_EQ(RemoveLeftoverTemporaries(folder.Path()), 1);
    EXPECT_FALSE(FileExists(leftover));
    EXPECT_TRUE(FileExists(mine->Path()));
    EXPECT_TRUE(FileExists(live));
    EXPECT_TRUE(FileExists(user));
}

TEST(OutputFile, MovingIntoPlaceReplacesOnlyWhenAsked) {
    TempFolder folder;
    std::string output = folder / "out.mp3";
    std::ofstream(output) << "old";
    std::ofstream(folder / "new") << "new";
    int error = 0;
    // Without replace, an existing output stays and the source is left where it was. With replace,
    // the source is renamed over the output.
    EXPECT_EQ(MoveIntoPlace(folder / "new", output, false, error), MoveResult::OutputExists);
    EXPECT_EQ(ReadFile(output), "old");
    EXPECT_EQ(ReadFile(folder / "new"), "new");
    EXPECT_EQ(MoveIntoPlace(folder / "new", output, true, error), MoveResult::Moved);
    EXPECT_EQ(ReadFile(output), "new");
    EXPECT_FALSE(FileExists(folder / "new"));

    std::ofstream(folder / "next") << "next";
    EXPECT_EQ(MoveIntoPlace(folder / "next", folder / "fresh.mp3", false, error),
              MoveResult::Moved);
    EXPECT_EQ(ReadFile(folder / "fresh.mp3"), "next");
    // A missing source fails and reports ENOENT through error.
    EXPECT_EQ(MoveIntoPlace(folder / "gone", folder / "x.mp3", true, error), MoveResult::Failed);
    EXPECT_EQ(error, ENOENT);
}

TEST(SourceProbe, ProbeTextGivesLengthAndStreamKinds) {
    // Each codec_type line starts a stream, and an attached_pic=1 after a video codec_type keeps
    // that stream from counting as video. The duration line gives the length.
    SourceFacts both = ParseProbeOutput("codec_type=video\nDISPOSITION:attached_pic=0\n"
                                        "codec_type=audio\nDISPOSITION:attached_pic=0\n"
                                        "duration=60.040000\n");
    EXPECT_TRUE(both.hasVideo);
    EXPECT_TRUE(both.hasAudio);
    ASSERT_TRUE(both.lengthSeconds);
    EXPECT_DOUBLE_EQ(*both.lengthSeconds, 60.04);

    // A cover picture is no video; a length ffprobe does not know is none.
    SourceFacts song = ParseProbeOutput("codec_type=audio\nDISPOSITION:attached_pic=0\n"
                                        "codec_type=video\nDISPOSITION:attached_pic=1\n"
                                        "duration=N/A\n");
    EXPECT_FALSE(song.hasVideo);
    EXPECT_TRUE(song.hasAudio);
    EXPECT_FALSE(song.lengthSeconds);

    // Clock text is hours:minutes:seconds with fractional seconds, so 1*3600 + 2*60 + 3.5 =
    // 3723.5. A bare number with no colons is refused.
    EXPECT_EQ(ClockTextToSeconds("01:02:03.5"), 3723.5);
    EXPECT_EQ(ClockTextToSeconds("00:00:00"), 0.0);
    EXPECT_FALSE(ClockTextToSeconds("12"));
}
