// A conversion job with the real command line builder and the real evc over generated clips.

#include "core/CustomProc.h"
#include "core/JobCommandBuilder.h"
#include "engine/ConversionJob.h"

#include "support/ClipMaker.h"
#include "support/FakeDesktopNotifier.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeUiLoop.h"
#include "support/JobFakes.h"
#include "support/MediaFacts.h"
#include "support/ProcessTestSupport.h"

#include <gtest/gtest.h>

using namespace clavenor;
using namespace clavenor::testing;

namespace {

// Test pattern with a tone, small and quick to convert.
void MakeClip(const std::string& path, int seconds) {
    clavenor_test::TClip clip;
    clip.Seconds = seconds;
    clip.Size = "160x120";
    clip.SampleRate = 8000;
    clip.VideoQuality = 31;
    clavenor_test::MakeClip(path, clip);
}

// The job with the real command line builder, the real process services and the real evc
// in program, and fakes for the windows; "Normal Quality" for every file.
struct TRealJob {
    TRealJob(const std::string& program, const std::vector<TSourceFileRow>& rows,
             std::string outputFolder)
        : commonLib(program), log(program), output(std::move(outputFolder)),
          customProc(commonLib, fileFunc, log, settings, rows, output) {
        settings.ApplyProfile();
        list.List = rows;
    }

    TCommonLib commonLib;
    TFileFunc fileFunc;
    TAppFunc log;
    ConversionSettings settings;
    std::string output;
    TCustomProc customProc;
    TSeen seen;
    TFakeSources list;
    TFakeProgressWindow progress{seen};
    TFakeMainWindow main{seen};
    TFakeMessageBox box{seen};
    TFakeApplication app{seen};
    TFakeDesktopServices desktop;
    TFakeDesktopNotifier notifier;
    TLinuxProcessServices processes;
    TFakeUiLoop ui;
    TConversionJob job{TJobPorts{customProc, list, progress, main, main, box, ui, ui, processes,
                                 desktop, notifier, app, log},
                       commonLib.ProgramFolder()};
};

// A program folder in tmp holding a copy of the built encoder; ends in "/".
std::string ProgramFolderWithEncoder(const TTempFolder& tmp) {
    const std::string builtEncoder = std::string(CLAVENOR_PROGRAM_DIR) + "evc";
    const std::string program = tmp.Path() + "Clavenor/";
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(builtEncoder, program + "evc");
    return program;
}

} // namespace

// Whether a live process mentions text on its command line (any program, ours or not).
bool AnyProcessMentions(const std::string& text) {
    for (const TProcessEntry& entry : ReadProcessTable(false)) {
        std::string commandLine = ReadFile("/proc/" + std::to_string(entry.Pid) + "/cmdline");
        if (commandLine.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST(ConversionEndToEnd, TwoClipsBecomeTwoPlayableFilesWithTheirLogLines) {
    const std::string builtEncoder = std::string(CLAVENOR_PROGRAM_DIR) + "evc";
    ASSERT_TRUE(std::filesystem::exists(builtEncoder))
        << "the encoder is not built: " << builtEncoder;

    TTempFolder tmp;
    const std::string program = ProgramFolderWithEncoder(tmp);
    const std::string sources = tmp.Path() + "in/";
    const std::string output = tmp.Path() + "out put";
    std::filesystem::create_directories(sources);
    MakeClip(sources + "first clip.avi", 3);
    MakeClip(sources + "second.avi", 3);

    std::vector<TSourceFileRow> rows;
    for (const char* name : {"first clip.avi", "second.avi"})
        rows.push_back(
            {"True", sources + name, "", "00:00:03", "00:00:00", "00:00:02", "00:00:02"});
    TRealJob real(program, rows, output);
    TConversionJob& job = real.job;
    job.RunConversionJob();

    for (const char* name : {"first clip.mp4", "second.mp4"}) {
        const clavenor_test::TMediaFacts facts = clavenor_test::ProbeMedia(output + "/" + name);
        EXPECT_TRUE(facts.Opened()) << name;
        EXPECT_TRUE(facts.Has("video")) << name;
        EXPECT_TRUE(facts.Has("audio")) << name;
        EXPECT_GT(facts.Seconds(), 1.0) << name;
        EXPECT_LT(facts.Seconds(), 2.9) << name << ": trimmed to 2 s";
    }
    std::vector<std::string> logged = LogMessages(program);
    ASSERT_EQ(logged.size(), 6u);
    EXPECT_EQ(logged[0], "Output directory " + output + "/");
    EXPECT_EQ(
        logged[1].rfind("parameter: " + program + "evc -y -i \"" + sources + "first clip.avi\"", 0),
        0u)
        << logged[1];
    EXPECT_EQ(logged[2], "Encoder exit code 0: " + sources + "first clip.avi");
    EXPECT_EQ(logged[3], "Output directory " + output + "/");
    EXPECT_EQ(
        logged[4].rfind("parameter: " + program + "evc -y -i \"" + sources + "second.avi\"", 0), 0u)
        << logged[4];
    EXPECT_EQ(logged[5], "Encoder exit code 0: " + sources + "second.avi");
    EXPECT_FALSE(real.seen.empty());
    EXPECT_TRUE(real.processes.OwnDescendants().empty());
}

TEST(ConversionEndToEnd, StopEndsTheEncoderAndLeavesNoProcessBehind) {
    const std::string builtEncoder = std::string(CLAVENOR_PROGRAM_DIR) + "evc";
    ASSERT_TRUE(std::filesystem::exists(builtEncoder))
        << "the encoder is not built: " << builtEncoder;

    TTempFolder tmp;
    const std::string program = ProgramFolderWithEncoder(tmp);
    const std::string source = tmp.Path() + "long.avi";
    MakeClip(source, 300); // several seconds of work for the encoder

    std::vector<TSourceFileRow> rows{{"True", source, "", "00:05:00", "", "", ""}};
    const std::string outputFolder = tmp.Path() + "out";
    TRealJob real(program, rows, outputFolder);
    real.main.ShowOutputDirectory = true;
    TConversionJob& job = real.job;
    TFakeProgressWindow& progress = real.progress;
    TFakeUiLoop& ui = real.ui;
    // Stop and confirm once the encoder has shown some progress.
    progress.OnStatus = [&] {
        progress.OnStatus = nullptr;
        ui.Post([&] { job.RequestStop(); });
    };
    job.RunConversionJob();

    EXPECT_TRUE(real.desktop.Opened.empty());
    EXPECT_TRUE(real.processes.OwnDescendants().empty());
    // Nothing the encoder started lives on, under whatever parent: what still works on the
    // file after a moment's grace is a stray.
    EXPECT_TRUE(Eventually([&] { return !AnyProcessMentions(tmp.Path()); }, 1000))
        << "a process working on the stopped file is still running";
    std::vector<std::string> logged = LogMessages(program);
    ASSERT_FALSE(logged.empty());
    // Asked to end, evc ended its ffmpeg and removed what it had written: no partial file
    // under the output name or any other is left in the output folder.
    EXPECT_EQ(logged.back(), "Encoder exit code 143: " + source);
    if (std::filesystem::exists(outputFolder)) {
        EXPECT_TRUE(std::filesystem::is_empty(outputFolder));
    }
}
