// The argument list that BuildCommandLine makes, for every output type at every quality
// level, run through the real evc on a tiny clip: each run must succeed and give a file of
// that output type with the level's figures, as ffprobe reads them.

#include "core/CustomProc.h"
#include "ports/Dialogs.h"
#include "settings/CustomProfiles.h"

#include "support/ClipMaker.h"
#include "support/MediaFacts.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace clavenor;
using clavenor_test::TempFolder;

namespace {

struct TOutputKind {
    const char* Format; // ffprobe's format_name
    const char* AudioCodec;
    bool Video;
};

// Indexed by output type: .mp4, .mov, .aac, .m4a, .mp3.
const TOutputKind kKinds[] = {
    {"mov,mp4,m4a,3gp,3g2,mj2", "aac", true},
    {"mov,mp4,m4a,3gp,3g2,mj2", "aac", true},
    {"aac", "aac", false},
    {"mov,mp4,m4a,3gp,3g2,mj2", "aac", false},
    {"mp3", "mp3", false},
};

class BuilderThroughEvc : public ::testing::TestWithParam<int> {};

// Two seconds of 160x120 picture at 25 fps with 44.1 kHz sound.
void MakeSourceClip(const std::string& path) {
    clavenor_test::TClip clip;
    clip.Seconds = 2;
    clip.Size = "160x120";
    clip.FrameRate = 25;
    clip.SampleRate = 44100;
    clavenor_test::MakeClip(path, clip);
}

} // namespace

TEST_P(BuilderThroughEvc, EveryQualityLevelGivesAPlayableFileOfItsType) {
    const std::string builtEncoder = std::string(CLAVENOR_PROGRAM_DIR) + "evc";
    ASSERT_TRUE(std::filesystem::exists(builtEncoder)) << "the encoder is not built";
    const int type = GetParam();
    const TOutputKind& kind = kKinds[type];

    TempFolder tmp;
    const std::string program = tmp.Path() + "Clavenor/";
    const std::string source = tmp.Path() + "clip.avi";
    std::filesystem::create_directories(program);
    MakeSourceClip(source);

    TCommonLib commonLib(program);
    TFileFunc fileFunc;
    TAppFunc log(program);
    ConversionSettings settings;
    std::vector<TSourceFileRow> rows = {
        {"True", source, "", "00:00:02", "00:00:00", "00:00:01", "00:00:01"}};
    std::string outputFolder = tmp.Path() + "out";
    TCustomProc proc(commonLib, fileFunc, log, settings, rows, outputFolder);

    settings.SetOutputType(type);
    for (int level = 0; level < cBuiltInLevelCount; ++level) {
        settings.SetProfile(level);
        settings.ApplyProfile();
        TBuiltCommandLine line = proc.BuildCommandLine(source);
        SCOPED_TRACE(line.Text);
        ASSERT_FALSE(line.Arguments.empty());
        std::vector<std::string> arguments = line.Arguments;
        arguments[0] = builtEncoder;
        const std::string output = arguments.back();

        std::string printed;
        ASSERT_EQ(clavenor_test::RunProgram(arguments, &printed), 0) << printed;
        const clavenor_test::TMediaFacts facts = clavenor_test::ProbeMedia(output);
        EXPECT_EQ(facts["format.format_name"], kind.Format);
        EXPECT_NEAR(std::atof(facts["format.duration"].c_str()), 1.0, 0.2);
        EXPECT_EQ(facts["audio.codec_name"], kind.AudioCodec);
        EXPECT_EQ(facts["audio.sample_rate"], settings.SelectedText(TAdvancedOption::AudioSample));
        EXPECT_EQ(facts["audio.channels"],
                  settings.SelectedText(TAdvancedOption::AudioChannels).substr(0, 1));
        if (kind.Video) {
            EXPECT_EQ(facts["video.codec_name"], "mpeg4");
            EXPECT_EQ(facts["video.width"] + "x" + facts["video.height"], "320x240");
            EXPECT_NEAR(facts.FrameRate(),
                        std::atof(settings.SelectedText(TAdvancedOption::FrameRate).c_str()), 0.01);
        } else {
            EXPECT_FALSE(facts.Has("video"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OutputTypes, BuilderThroughEvc, ::testing::Range(0, 5));

namespace {

class TKeepName : public ITextPrompt {
public:
    bool AskText(const std::string&, std::string& text) override {
        text = Name;
        return true;
    }
    std::string Name;
};

class TNoBoxes : public IMessageBoxPort {
public:
    void ShowMessageBox(const std::string&, TMessageKind) override {}
};

} // namespace

// A custom profile stored through Add and picked in the main window's profile list sets the
// frame rate and the sample rate of the real encoder's output; picked in the Options
// dialog's list, it is set again for every file whatever level the main list shows.
TEST(CustomProfileThroughEvc, AStoredProfileChangesTheEncodersOutput) {
    const std::string builtEncoder = std::string(CLAVENOR_PROGRAM_DIR) + "evc";
    ASSERT_TRUE(std::filesystem::exists(builtEncoder)) << "the encoder is not built";
    TempFolder tmp;
    const std::string program = tmp.Path() + "Clavenor/";
    const std::string source = tmp.Path() + "clip.avi";
    std::filesystem::create_directories(program + "Config");
    MakeSourceClip(source);

    TCommonLib commonLib(program);
    TFileFunc fileFunc;
    TAppFunc log(program);
    ConversionSettings settings;
    TKeepName prompt;
    TNoBoxes boxes;
    TCustomProfiles profiles(program, settings, prompt, boxes);
    settings.SetCustomProfileSource(&profiles);
    settings.ApplyProfile();
    std::vector<TSourceFileRow> rows = {
        {"True", source, "", "00:00:02", "00:00:00", "00:00:01", "00:00:01"}};
    std::string outputFolder = tmp.Path() + "out";
    TCustomProc proc(commonLib, fileFunc, log, settings, rows, outputFolder);

    // "Film": 24 fps at 22050 Hz (frame rate entry 3, sample entry 0).
    settings.Select(TAdvancedOption::FrameRate, 3);
    settings.Select(TAdvancedOption::AudioSample, 0);
    ASSERT_EQ(settings.SelectedText(TAdvancedOption::FrameRate), "24");
    ASSERT_EQ(settings.SelectedText(TAdvancedOption::AudioSample), "22050");
    prompt.Name = "Film";
    profiles.AddCustomProfile();
    settings.SetProfile(2); // back to "Normal Quality": 15 fps at 44100 Hz
    settings.ApplyProfile();
    profiles.List().Select(-1);
    settings.FillProfileChoices(ReadProfileNames(program + "Config/", cProfilesFileName));

    const auto convert = [&] {
        TBuiltCommandLine line = proc.BuildCommandLine(source);
        std::vector<std::string> arguments = line.Arguments;
        arguments[0] = builtEncoder;
        std::string printed;
        EXPECT_EQ(clavenor_test::RunProgram(arguments, &printed), 0) << printed;
        return clavenor_test::ProbeMedia(arguments.back());
    };
    clavenor_test::TMediaFacts facts = convert();
    EXPECT_NEAR(facts.FrameRate(), 15.0, 0.01);
    EXPECT_EQ(facts["audio.sample_rate"], "44100");

    settings.SetProfile(5); // "Film" in the main window's profile list
    settings.ApplyProfile();
    facts = convert();
    EXPECT_NEAR(facts.FrameRate(), 24.0, 0.01);
    EXPECT_EQ(facts["audio.sample_rate"], "22050");

    // Picked in the dialog, it is applied again for the file although the main list shows
    // a built-in level whose preset has just been applied.
    settings.SetProfile(2);
    settings.ApplyProfile();
    profiles.List().Select(0);
    facts = convert();
    EXPECT_NEAR(facts.FrameRate(), 24.0, 0.01);
    EXPECT_EQ(facts["audio.sample_rate"], "22050");
}
