/*
 * Checks how parsed legacy encoder arguments become an ffmpeg command line. Each test parses an
 * argv with ParseEncoderArguments, passes the options to BuildFfmpegArguments or
 * BuildJoinArguments, and inspects the words returned, both by value and by position. The helpers
 * treat the command as a flat word list. A test can therefore assert both that an option carries
 * the expected value and that options come in a required order, such as a seek before the input or
 * a rate filter before the scale. Paths that look like protocols, script sources, Xvid
 * availability and separate video and audio passes each get a test of their own.
 */
#include "encoder/FfmpegCommand.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace clavenor;

namespace {

// Turns a parse failure into an exception carrying the parser's error text, so a bad argv fails
// the test loudly instead of handing back empty options.
EncoderOptions Parse(std::vector<std::string> args) {
    auto parsed = ParseEncoderArguments(args);
    if (!parsed.options)
        throw std::runtime_error(parsed.error);
    return *parsed.options;
}

// The value that follows option name in args, or "(absent)".
std::string ValueOf(const std::vector<std::string>& args, const std::string& name) {
    // Only the first occurrence of name counts. A name that is the last word has no value, so it
    // also reads as "(absent)".
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end() || it + 1 == args.end())
        return "(absent)";
    return *(it + 1);
}

// Returns args.size() when word is absent; tests compare against args.size() to assert that a word
// is or is not present.
std::ptrdiff_t IndexOf(const std::vector<std::string>& args, const std::string& word) {
    return std::find(args.begin(), args.end(), word) - args.begin();
}

} // namespace

TEST(FfmpegCommand, VideoLineBecomesExplicitModernOptions) {
    EncoderOptions o =
        Parse({"-y",  "-i",    "/in/clip.avi", "-vcodec",  "mpeg4", "-acodec", "aac",
               "-b",  "128",   "-s",           "320x240",  "-r",    "15",      "-aspect",
               "4:3", "-ab",   "128",          "-vol",     "200",   "-ac",     "2",
               "-ar", "44100", "-ss",          "00:00:10", "-t",    "50",      "/out/clip.mp4"});
    // Fixed global flags come first, with progress sent to the descriptor given as the last
    // argument (3 here). The legacy options follow in ffmpeg's current spelling: for example, -b
    // 128 becomes -b:v 128k and -ab 128 becomes -b:a 128k.
    std::vector<std::string> expected = {
        "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-stats_period", "0.25",
        "-progress", "pipe:3", "-y",
        // the start seeks the input, before it is opened
        "-ss", "00:00:10", "-i", "/in/clip.avi", "-c:v", "mpeg4", "-c:a", "aac", "-b:v", "128k",
        // the rate changes before the scale that -s appends
        "-vf", "fps=15", "-s", "320x240", "-aspect", "4:3", "-b:a", "128k", "-af", "volume=2",
        "-ac", "2", "-ar", "44100",
        // the length bounds the output
        "-t", "50", "/out/clip.mp4"};
    // No script source, no Xvid encoder available, progress on descriptor 3, and no output
    // description, so the options' own output path ends the command.
    EXPECT_EQ(BuildFfmpegArguments(o, std::nullopt, false, 3), expected);
}

TEST(FfmpegCommand, VolumePerCentBecomesAFactor) {
    // The -vol value is read as a percentage and divided by 100: 200 gives 2 and 12.5 gives 0.125,
    // written without trailing zeros.
    const std::pair<const char*, const char*> cases[] = {
        {"200", "volume=2"}, {"100", "volume=1"},    {"25", "volume=0.25"},
        {"0", "volume=0"},   {"175", "volume=1.75"}, {"12.5", "volume=0.125"},
    };
    for (auto [percent, filter] : cases) {
        EncoderOptions o =
            Parse({"-i", "/in/c.avi", "-acodec", "mp3", "-vn", "-vol", percent, "/out/c.mp3"});
        EXPECT_EQ(ValueOf(BuildFfmpegArguments(o, std::nullopt, false, 3), "-af"), filter);
    }
}

TEST(FfmpegCommand, XvidUsesTheXvidEncoderOrTaggedMpeg4) {
    // Builds the command for an xvid request with the given output name, extra options and Xvid
    // availability; every such request must report that the encoder check is needed.
    auto args = [](const char* out, bool hasXvid, std::vector<std::string> extra = {}) {
        std::vector<std::string> words = {"-y", "-i", "/in/c.mpg", "-vcodec", "xvid"};
        words.insert(words.end(), extra.begin(), extra.end());
        words.push_back(out);
        EncoderOptions o = Parse(words);
        EXPECT_TRUE(NeedsXvidEncoderCheck(o));
        return BuildFfmpegArguments(o, std::nullopt, hasXvid, 3);
    };
    // With the encoder present, libxvid is used untagged. Without it, mpeg4 is tagged XVID for an
    // AVI output, judged by the extension in any case or by -f avi.
    EXPECT_EQ(ValueOf(args("/out/c.avi", true), "-c:v"), "libxvid");
    EXPECT_EQ(ValueOf(args("/out/c.avi", true), "-tag:v"), "(absent)");
    EXPECT_EQ(ValueOf(args("/out/c.avi", false), "-c:v"), "mpeg4");
    EXPECT_EQ(ValueOf(args("/out/c.AVI", false), "-tag:v"), "XVID");
    EXPECT_EQ(ValueOf(args("/out/c", false, {"-f", "avi"}), "-tag:v"), "XVID");
    // MP4 and QuickTime refuse the XVID fourcc: plain MPEG-4 part 2 there
    EXPECT_EQ(ValueOf(args("/out/c.mp4", false), "-c:v"), "mpeg4");
    EXPECT_EQ(ValueOf(args("/out/c.mp4", false), "-tag:v"), "(absent)");
    EXPECT_EQ(ValueOf(args("/out/c.avi", false, {"-f", "mov"}), "-tag:v"), "(absent)");
    // The check is asked for only when xvid is requested, not for plain mpeg4.
    EXPECT_FALSE(NeedsXvidEncoderCheck(Parse({"-i", "/in/c.avi", "-vcodec", "mpeg4", "/o.mp4"})));
}

TEST(FfmpegCommand, OtherOptionsKeepTheirNamesAndPlaces) {
    EncoderOptions o = Parse({"-i", "/in/c.avi", "-target", "pal-vcd", "-acodec", "mp3", "-vn",
                              "-f", "mov", "/out/c.mov"});
    auto args = BuildFfmpegArguments(o, std::nullopt, false, 3);
    // without -y an existing output is never overwritten (and never asked about)
    EXPECT_EQ(IndexOf(args, "-y"), static_cast<std::ptrdiff_t>(args.size()));
    EXPECT_LT(IndexOf(args, "-n"), IndexOf(args, "-i"));
    EXPECT_EQ(ValueOf(args, "-target"), "pal-vcd");
    EXPECT_EQ(ValueOf(args, "-c:a"), "mp3");
    EXPECT_EQ(ValueOf(args, "-f"), "mov");
    // An option with no modern spelling, such as -target, passes through unchanged and keeps its
    // place among the options after the input.
    EXPECT_LT(IndexOf(args, "-i"), IndexOf(args, "-target"));
    EXPECT_LT(IndexOf(args, "-target"), IndexOf(args, "-c:a"));
    EXPECT_LT(IndexOf(args, "-vn"), static_cast<std::ptrdiff_t>(args.size()));
    // No seek or length is added when none was given.
    EXPECT_EQ(ValueOf(args, "-ss"), "(absent)");
    EXPECT_EQ(ValueOf(args, "-t"), "(absent)");
    EXPECT_EQ(args.back(), "/out/c.mov");
}

TEST(FfmpegCommand, RelativePathsCannotBeTakenForProtocols) {
    // A name with a colon before any slash would be read by ffmpeg as a protocol, so a ./ prefix
    // keeps it a file name. Absolute paths are left as they are, while a lone - (ffmpeg's standard
    // stream) is prefixed too.
    EncoderOptions o = Parse({"-y", "-i", "concat:a.avi|b.avi", "-vn", "http:x.mp3"});
    auto args = BuildFfmpegArguments(o, std::nullopt, false, 3);
    EXPECT_EQ(ValueOf(args, "-i"), "./concat:a.avi|b.avi");
    EXPECT_EQ(args.back(), "./http:x.mp3");
    EXPECT_EQ(AsPlainFilePath("/abs/x:y.avi"), "/abs/x:y.avi");
    EXPECT_EQ(AsPlainFilePath("-"), "./-");
}

TEST(FfmpegCommand, ScriptSourceIsConvertedAtItsConstantFrameRate) {
    EncoderOptions o = Parse({"-y", "-i", "/app/VideoFile.avs", "-vcodec", "mpeg4", "-s", "320x240",
                              "-r", "15", "-ss", "00:00:01", "-t", "2", "/out/c.mp4"});
    // The script source names the real file and its constant rate; the command reads that file in
    // place of the .avs given on the command line.
    SourceScript script{"/in/show.rm", "29.9700898503294"};
    auto args = BuildFfmpegArguments(o, script, false, 3);
    EXPECT_EQ(ValueOf(args, "-i"), "/in/show.rm");
    // the script's constant rate first, then the output's, both before the scale
    EXPECT_EQ(ValueOf(args, "-vf"), "fps=29.9700898503294,fps=15");
    EXPECT_LT(IndexOf(args, "-vf"), IndexOf(args, "-s"));
    EXPECT_EQ(ValueOf(args, "-ss"), "00:00:01");
    EXPECT_LT(IndexOf(args, "-ss"), IndexOf(args, "-i"));
    // No -r appears, because the output rate is applied as the second fps filter instead.
    EXPECT_EQ(ValueOf(args, "-r"), "(absent)");

    EncoderOptions audio =
        Parse({"-y", "-i", "/app/VideoFile.avs", "-acodec", "mp3", "-vn", "/out/c.mp3"});
    // An audio-only conversion gets no rate filter, even with a script source.
    EXPECT_EQ(ValueOf(BuildFfmpegArguments(audio, script, false, 3), "-vf"), "(absent)");
}

TEST(FfmpegCommand, PartsAndJoinWriteWhereTheyAreTold) {
    EncoderOptions o =
        Parse({"-i",  "/in/c.avi", "-vcodec", "mpeg4", "-acodec", "aac", "-b",        "128",
               "-s",  "320x240",   "-r",      "15",    "-ab",     "128", "-vol",      "200",
               "-ac", "1",         "-ar",     "22050", "-f",      "mov", "/out/c.mov"});
    // A video-only pass written to a hidden file beside the output, bounded to 12.500 seconds.
    FfmpegOutput video{"/out/.v.mov", true, StreamSelection::VideoOnly, "12.500"};
    auto v = BuildFfmpegArguments(o, std::nullopt, false, 3, video);
    // evc's own temporary file is written over, whatever -y says for the output
    EXPECT_LT(IndexOf(v, "-y"), IndexOf(v, "-i"));
    EXPECT_EQ(ValueOf(v, "-c:v"), "mpeg4");
    EXPECT_EQ(ValueOf(v, "-vf"), "fps=15");
    EXPECT_LT(IndexOf(v, "-an"), static_cast<std::ptrdiff_t>(v.size()));
    for (const char* audioOption : {"-c:a", "-b:a", "-af", "-ac", "-ar"})
        EXPECT_EQ(ValueOf(v, audioOption), "(absent)") << audioOption;
    EXPECT_EQ(ValueOf(v, "-t"), "12.500"); // no -t given: the bound applies
    EXPECT_EQ(ValueOf(v, "-f"), "mov");
    EXPECT_EQ(v.back(), "/out/.v.mov");

    // The audio pass has no bound, so it gets no -t even though the video pass has one.
    FfmpegOutput audio{"/out/.a.mov", true, StreamSelection::AudioOnly, std::nullopt};
    auto a = BuildFfmpegArguments(o, std::nullopt, false, 3, audio);
    EXPECT_LT(IndexOf(a, "-vn"), static_cast<std::ptrdiff_t>(a.size()));
    for (const char* videoOption : {"-c:v", "-b:v", "-vf", "-s", "-aspect"})
        EXPECT_EQ(ValueOf(a, videoOption), "(absent)") << videoOption;
    EXPECT_EQ(ValueOf(a, "-ar"), "22050");
    EXPECT_EQ(ValueOf(a, "-t"), "(absent)");

    // The join copies the first file's video and the second file's audio without re-encoding,
    // keeping the -f mov from the options. Only the last 13 words are compared, so the global
    // flags at the front are not checked here.
    auto join = BuildJoinArguments(o, "/out/.v.mov", "/out/.a.mov", 3, "/out/.c.mov");
    std::vector<std::string> tail(join.end() - 13, join.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"-i", "/out/.v.mov", "-i", "/out/.a.mov", "-map", "0:v",
                                        "-map", "1:a", "-c", "copy", "-f", "mov", "/out/.c.mov"}));
    // ISO media is judged by the -f format when one is given and otherwise by the output extension
    // in any case. So mov and .MP4 count, while an mp4 name forced to avi does not.
    EXPECT_TRUE(WritesIsoMedia(o));
    EXPECT_TRUE(WritesIsoMedia(Parse({"-i", "/in/c.avi", "/out/c.MP4"})));
    EXPECT_FALSE(WritesIsoMedia(Parse({"-i", "/in/c.avi", "/out/c.mp3"})));
    EXPECT_FALSE(WritesIsoMedia(Parse({"-i", "/in/c.avi", "-f", "avi", "/out/c.mp4"})));
}
