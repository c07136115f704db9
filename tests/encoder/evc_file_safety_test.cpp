// evc never harms a file: whatever is at the output path survives a failed, stopped or killed
// run, the source is never the output, and a source that holds less (or, damaged, seems to
// hold far more) than it states is not reported as a success.

#include "EncoderTestSupport.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace clavenor::test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kMp3Options = {"-acodec", "mp3", "-vn", "-ab", "128",  "-vol",
                                              "200",     "-ac", "2",   "-ar", "44100"};
const std::vector<std::string> kMp4Options = {
    "-vcodec", "mpeg4", "-acodec", "aac", "-b",   "128", "-s",  "320x240", "-r",  "15",
    "-aspect", "4:3",   "-ab",     "128", "-vol", "200", "-ac", "2",       "-ar", "44100"};

std::vector<std::string> Evc(bool overwrite, const std::string& input,
                             const std::vector<std::string>& options, const std::string& output) {
    std::vector<std::string> argv = {EvcPath()};
    if (overwrite)
        argv.push_back("-y");
    argv.insert(argv.end(), {"-i", input});
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(output);
    return argv;
}

// The names in folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> found;
    for (const std::string& name : Names(folder))
        if (name.starts_with(".evc-unfinished-"))
            found.push_back(name);
    return found;
}

// Orphaned ffmpeg processes come to this test process, so that one that outlived evc is seen
// here; reaps them and tells whether every one had already ended.
bool NoFfmpegLeft(pid_t evc, const std::vector<pid_t>& ffmpegs) {
    bool allGone = true;
    for (pid_t ffmpeg : ffmpegs) {
        bool gone = WaitUntil(
            [&] {
                int ignored;
                pid_t reaped = ::waitpid(ffmpeg, &ignored, WNOHANG);
                return reaped == ffmpeg || (reaped < 0 && errno == ECHILD);
            },
            10s);
        if (!gone) {
            ::kill(ffmpeg, SIGKILL);
            WaitStatus(ffmpeg);
        }
        allGone = allGone && gone;
    }
    return allGone && ChildrenOf(evc).empty();
}

} // namespace

TEST(EvcFileSafety, TheInputIsNeverTheOutput) {
    TempFolder folder;
    std::string input = folder / "clip.mp4";
    MakeClip(input, 2, "160x120", {"-c:v", "mpeg4", "-c:a", "aac"});
    std::string original = ReadFile(input);
    fs::create_hard_link(input, folder / "hard.mp4");
    fs::create_symlink(input, folder / "soft.mp4");
    fs::create_directories(folder / "sub");
    const std::string spellings[] = {
        folder.Path() + "./clip.mp4",
        folder.Path() + "sub/../clip.mp4",
        folder / "hard.mp4",
        folder / "soft.mp4",
    };
    for (const std::string& output : spellings) {
        SCOPED_TRACE(output);
        for (const auto& options : {kMp4Options, kMp3Options}) {
            ProcessResult run = RunProgram(Evc(true, input, options, output));
            EXPECT_EQ(run.exitStatus, 2);
            EXPECT_EQ(run.err, "evc: the output file is the input file: " + output + "\n");
            EXPECT_EQ(ReadFile(input), original);
        }
    }
    // The other way round: the input named through a link, the output by its real name.
    ProcessResult run = RunProgram(Evc(true, folder / "soft.mp4", kMp3Options, input));
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(ReadFile(input), original);
    EXPECT_EQ(Names(folder.Path()),
              (std::vector<std::string>{"clip.mp4", "hard.mp4", "soft.mp4", "sub"}));
}

TEST(EvcFileSafety, AFailingRunLeavesTheOldFileByteForByte) {
    TempFolder folder;
    std::string input = folder / "source.avi";
    MakeClip(input, 2, "160x120", {"-c:v", "mpeg4", "-c:a", "libmp3lame"});
    struct Case {
        const char* what;
        std::vector<std::string> options;
        const char* output;
    };
    std::vector<std::string> rateOne = kMp3Options;
    rateOne.back() = "1"; // ffmpeg opens the output, then the encoder refuses the rate
    std::vector<std::string> videoRateOne = kMp4Options;
    videoRateOne.back() = "1";
    const Case cases[] = {
        {"audio only, -ar 1", rateOne, "kept.mp3"},
        {"video, -ar 1", videoRateOne, "kept.mp4"},
        {"unknown codec", {"-acodec", "no-such-codec", "-vn"}, "kept.m4a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string output = folder / c.output;
        std::ofstream(output, std::ios::binary) << "precious \x01\x02 bytes";
        ProcessResult run = RunProgram(Evc(true, input, c.options, output));
        EXPECT_NE(run.exitStatus, 0);
        EXPECT_EQ(ReadFile(output), "precious \x01\x02 bytes");
        EXPECT_TRUE(Temporaries(folder.Path()).empty());
    }
}

TEST(EvcFileSafety, AFileThatAppearsDuringTheRunSurvivesIt) {
    // Without -y the run goes to its end and its result is discarded; with -y the run is
    // stopped (an ending that is no success) after the file appeared.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "with -y" : "without -y");
        TempFolder folder;
        LiveSource live(folder / "live.nut", 3);
        std::string output = folder / "out.mp3";
        pid_t evc = StartProgram(Evc(overwrite, folder / "live.nut", kMp3Options, output),
                                 folder / "stdout", folder / "stderr");
        ASSERT_TRUE(WaitUntil([&] { return !ReadFile(folder / "stdout").empty(); }, 30s));
        // Written elsewhere and moved in, as a program saving a file does.
        std::ofstream(folder / "elsewhere") << "appeared";
        fs::rename(folder / "elsewhere", output);
        if (overwrite)
            ::kill(evc, SIGTERM);
        int status = WaitStatus(evc);
        if (overwrite) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_NE(ReadFile(folder / "stderr").find("appeared during the conversion"),
                      std::string::npos)
                << ReadFile(folder / "stderr");
        }
        EXPECT_EQ(ReadFile(output), "appeared");
        EXPECT_TRUE(Temporaries(folder.Path()).empty());
    }
}

TEST(EvcFileSafety, AStopAtAnyMomentLeavesNothingBehind) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    TempFolder sources;
    // A plain file long enough that the Stop always comes before the end (it is converted in
    // parallel), and a live stream (converted by one ffmpeg).
    std::string file = sources / "long.avi";
    MakeClip(file, 60, "640x480", {"-c:v", "mpeg4", "-q:v", "3", "-c:a", "libmp3lame"});
    const int delaysMs[] = {0, 15, 60, 150, 300};
    for (int delay : delaysMs) {
        for (bool live : {false, true}) {
            SCOPED_TRACE(std::to_string(delay) + " ms, " + (live ? "live source" : "file"));
            TempFolder folder;
            std::optional<LiveSource> stream;
            std::string input = file;
            if (live) {
                input = folder / "live.nut";
                stream.emplace(input, 60);
            }
            std::string output = folder / "out.mp4";
            pid_t evc = StartProgram(Evc(true, input, kMp4Options, output), "", "");
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            std::vector<pid_t> ffmpegs = ChildrenOf(evc);
            ASSERT_EQ(::kill(evc, SIGTERM), 0);
            int status = WaitStatus(evc);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
            EXPECT_TRUE(NoFfmpegLeft(evc, ffmpegs));
            EXPECT_FALSE(FileExists(output));
            EXPECT_TRUE(Temporaries(folder.Path()).empty()) << Temporaries(folder.Path())[0];
        }
    }
}

TEST(EvcFileSafety, AKilledRunLeavesNothingUnderTheOutputNameAndTheNextRunTidiesUp) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    TempFolder folder;
    LiveSource live(folder / "live.nut", 60);
    std::string output = folder / "out.mp4";
    pid_t evc =
        StartProgram(Evc(true, folder / "live.nut", kMp4Options, output), folder / "stdout", "");
    ASSERT_TRUE(WaitUntil([&] { return !ReadFile(folder / "stdout").empty(); }, 30s));
    std::vector<pid_t> ffmpegs = ChildrenOf(evc);
    ASSERT_FALSE(ffmpegs.empty());
    ASSERT_EQ(::kill(evc, SIGKILL), 0);
    WaitStatus(evc);
    EXPECT_TRUE(NoFfmpegLeft(evc, ffmpegs));
    EXPECT_FALSE(FileExists(output));
    std::vector<std::string> leftovers = Temporaries(folder.Path());
    ASSERT_EQ(leftovers.size(), 1u);

    // The next run into the folder, of another file, removes it.
    std::string clip = folder / "clip.avi";
    MakeClip(clip, 1, "160x120", {"-c:v", "mpeg4", "-c:a", "libmp3lame"});
    ProcessResult next = RunProgram(Evc(true, clip, kMp3Options, folder / "clip.mp3"));
    EXPECT_EQ(next.exitStatus, 0) << next.err;
    EXPECT_TRUE(Temporaries(folder.Path()).empty());
    EXPECT_TRUE(FileExists(folder / "clip.mp3"));
}

TEST(EvcFileSafety, ASourceThatEndsEarlyIsReportedWithBothLengths) {
    // A Matroska file cut off at 45 % still states its full 10 s in its header.
    TempFolder folder;
    std::string whole = folder / "whole.mkv";
    MakeClip(whole, 10, "160x120", {"-c:v", "mpeg4", "-c:a", "pcm_s16le"});
    std::string bytes = ReadFile(whole);
    std::string input = folder / "cut.mkv";
    std::ofstream(input, std::ios::binary) << bytes.substr(0, bytes.size() * 45 / 100);
    struct Case {
        const char* what;
        std::vector<std::string> options;
        const char* output;
    };
    std::vector<std::string> mp3WithLength = kMp3Options;
    mp3WithLength.insert(mp3WithLength.end(), {"-ss", "00:00:00", "-t", "10"});
    const Case cases[] = {
        {"mp4, whole", kMp4Options, "out.mp4"},
        {"mp3, whole", kMp3Options, "out.mp3"},
        {"mp3, -t 10", mp3WithLength, "cut.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string output = folder / c.output;
        ProcessResult run = RunProgram(Evc(true, input, c.options, output));
        EXPECT_EQ(run.exitStatus, 65) << run.err;
        double made = Probe(output).length;
        EXPECT_LT(made, 6.0);
        // "evc: the output is 4.48 s long, shorter than the 10.00 s asked (...)", after
        // ffmpeg's own word on the source
        std::size_t line = run.err.find("evc: the output is ");
        ASSERT_NE(line, std::string::npos) << run.err;
        EXPECT_NE(run.err.find(" s long, shorter than the 10.00 s asked", line), std::string::npos)
            << run.err;
        double reported = std::atof(run.err.c_str() + line + std::strlen("evc: the output is "));
        EXPECT_NEAR(reported, made, 0.2) << run.err;
        EXPECT_TRUE(Temporaries(folder.Path()).empty());
    }
}

TEST(EvcFileSafety, ADamagedSourceStopsAtItsLength) {
    // A 5 s clip whose last frames jump 300 s ahead: ffmpeg repeats the frame before the jump
    // to fill the gap at the output's constant rate. The header states 5 s.
    TempFolder folder;
    std::string damaged = folder / "damaged.mkv";
    MakeClip(
        damaged, 5, "160x120",
        {"-vf", "setpts='if(gte(N,120),PTS+300/TB,PTS)'", "-c:v", "mpeg4", "-c:a", "pcm_s16le"});
    std::string bytes = ReadFile(damaged);
    // The segment's Duration element (id 0x4489, 8-byte float, milliseconds) says 5000.
    std::size_t at = bytes.find("\x44\x89\x88");
    ASSERT_NE(at, std::string::npos);
    double ms = 5000.0;
    unsigned char big[8];
    std::memcpy(big, &ms, 8);
    for (int i = 0; i < 8; ++i)
        bytes[at + 3 + i] = static_cast<char>(big[7 - i]);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;

    for (const char* output : {"out.mp4", "out.mp3"}) {
        SCOPED_TRACE(output);
        bool video = std::string(output).ends_with(".mp4");
        ProcessResult run =
            RunProgram(Evc(true, damaged, video ? kMp4Options : kMp3Options, folder / output));
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NEAR(Probe(folder / output).length, 5.0, 0.6);
    }
}
