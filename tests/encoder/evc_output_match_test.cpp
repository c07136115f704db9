// evc's output against what ffmpeg makes itself: the same streams and figures as the plain
// command line of any front end, the same pictures as one ffmpeg run with the rate changed
// before the scale, and sound and picture together over the whole file and in every cut.

#include "EncoderTestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

using namespace clavenor::test;

namespace {

struct OutputType {
    const char* extension;
    std::vector<std::string> evcOptions;    // the line Clavenor writes
    std::vector<std::string> ffmpegOptions; // the plain command for the same output
    bool video;
};

const OutputType kTypes[] = {
    {".mp4",
     {"-vcodec", "mpeg4", "-acodec", "aac", "-b",   "128", "-s",  "320x240", "-r",  "15",
      "-aspect", "4:3",   "-ab",     "128", "-vol", "200", "-ac", "2",       "-ar", "44100"},
     {"-c:v", "mpeg4", "-b:v", "128k", "-s",  "320x240",  "-r",  "15", "-aspect", "4:3",
      "-c:a", "aac",   "-b:a", "128k", "-af", "volume=2", "-ac", "2",  "-ar",     "44100"},
     true},
    {".mov",
     {"-vcodec", "mpeg4", "-acodec", "aac",   "-b",  "128", "-s",   "320x240",
      "-r",      "15",    "-aspect", "4:3",   "-ab", "128", "-vol", "200",
      "-ac",     "1",     "-ar",     "22050", "-f",  "mov"},
     {"-c:v", "mpeg4", "-b:v", "128k", "-s",       "320x240", "-r", "15",  "-aspect", "4:3", "-c:a",
      "aac",  "-b:a",  "128k", "-af",  "volume=2", "-ac",     "1",  "-ar", "22050",   "-f",  "mov"},
     true},
    {".aac",
     {"-acodec", "aac", "-vn", "-ab", "128", "-vol", "200", "-ac", "2", "-ar", "44100"},
     {"-vn", "-c:a", "aac", "-b:a", "128k", "-af", "volume=2", "-ac", "2", "-ar", "44100"},
     false},
    {".m4a",
     {"-acodec", "aac", "-vn", "-ab", "128", "-vol", "200", "-ac", "1", "-ar", "22050"},
     {"-vn", "-c:a", "aac", "-b:a", "128k", "-af", "volume=2", "-ac", "1", "-ar", "22050"},
     false},
    {".mp3",
     {"-acodec", "mp3", "-vn", "-ab", "128", "-vol", "200", "-ac", "2", "-ar", "44100"},
     {"-vn", "-c:a", "mp3", "-b:a", "128k", "-af", "volume=2", "-ac", "2", "-ar", "44100"},
     false},
};

// Whole, a cut long enough for two ffmpeg runs, and a short one made by a single run.
const std::vector<std::vector<std::string>> kRanges = {
    {}, {"-ss", "00:00:05", "-t", "13"}, {"-ss", "00:00:09", "-t", "6"}};

std::string RangeName(const std::vector<std::string>& range) {
    return range.empty() ? "whole" : "from " + range[1] + " for " + range[3] + " s";
}

ProcessResult Evc(const std::string& input, const OutputType& type,
                  const std::vector<std::string>& range, const std::string& output) {
    std::vector<std::string> argv = {EvcPath(), "-y", "-i", input};
    argv.insert(argv.end(), type.evcOptions.begin(), type.evcOptions.end());
    argv.insert(argv.end(), range.begin(), range.end());
    argv.push_back(output);
    return RunProgram(argv);
}

ProcessResult Ffmpeg(const std::vector<std::string>& before, const std::string& input,
                     const std::vector<std::string>& options, const std::string& output) {
    std::vector<std::string> argv = {FfmpegPath(), "-hide_banner", "-nostdin",
                                     "-loglevel",  "error",        "-y"};
    argv.insert(argv.end(), before.begin(), before.end());
    argv.insert(argv.end(), {"-i", input});
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(output);
    return RunProgram(argv);
}

// The plain command's options with the rate change as a filter before the scale.
std::vector<std::string> RateBeforeScale(std::vector<std::string> options) {
    for (std::size_t i = 0; i + 1 < options.size(); ++i)
        if (options[i] == "-r") {
            options[i] = "-vf";
            options[i + 1] = "fps=" + options[i + 1];
        }
    return options;
}

// ffmpeg's ssim filter: the "All:" figure of its summary.
double Ssim(const std::string& a, const std::string& b) {
    ProcessResult run = RunProgram({FfmpegPath(), "-hide_banner", "-nostdin", "-i", a, "-i", b,
                                    "-lavfi", "[0:v][1:v]ssim", "-f", "null", "-"});
    std::size_t at = run.err.find(" All:");
    if (at == std::string::npos)
        throw std::runtime_error("no SSIM for " + a + ": " + run.err);
    return std::atof(run.err.c_str() + at + 5);
}

// A source that flashes one white frame and starts a 1 kHz beep at the same instant every
// 2 s (at 0, 2, 4, ...), black and silent in between.
void MakeFlashAndBeep(const std::string& path, int seconds) {
    std::string length = std::to_string(seconds);
    ProcessResult made = RunProgram(
        {FfmpegPath(),
         "-hide_banner",
         "-nostdin",
         "-loglevel",
         "error",
         "-y",
         "-f",
         "lavfi",
         "-i",
         "color=c=black:s=640x480:r=25:d=" + length +
             ",drawbox=c=white:t=fill:enable='lt(mod(t\\,2)\\,0.02)'",
         "-f",
         "lavfi",
         "-i",
         "aevalsrc='if(lt(mod(t\\,2)\\,0.1)\\,0.4*sin(2*PI*1000*t)\\,0)':s=44100:d=" + length,
         "-c:v",
         "mpeg4",
         "-q:v",
         "2",
         "-c:a",
         "pcm_s16le",
         path});
    if (made.exitStatus != 0)
        throw std::runtime_error("cannot make " + path + ": " + made.err);
}

double StreamStart(const std::string& path, const char* selector) {
    ProcessResult probed =
        RunProgram({FfprobePath(), "-v", "error", "-select_streams", selector, "-show_entries",
                    "stream=start_time", "-of", "csv=p=0", path});
    return std::atof(probed.out.c_str());
}

// The times of the frames that are mostly white.
std::vector<double> FlashTimes(const std::string& path) {
    ProcessResult probed = RunProgram(
        {FfprobePath(), "-v", "error", "-f", "lavfi", "-i", "movie=" + path + ",signalstats",
         "-show_entries", "frame=best_effort_timestamp_time:frame_tags=lavfi.signalstats.YAVG",
         "-of", "csv=p=0"});
    std::vector<double> times;
    std::istringstream lines(probed.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t comma = line.find(',');
        if (comma != std::string::npos && std::atof(line.c_str() + comma + 1) > 128.0)
            times.push_back(std::atof(line.c_str()));
    }
    return times;
}

// The times at which a beep starts: the first loud sample after at least 0.5 s of quiet.
std::vector<double> BeepTimes(const std::string& path) {
    constexpr int kRate = 44100;
    ProcessResult decoded =
        RunProgram({FfmpegPath(), "-hide_banner", "-nostdin", "-loglevel", "error", "-i", path,
                    "-vn", "-ac", "1", "-ar", std::to_string(kRate), "-f", "s16le", "-"});
    std::size_t count = decoded.out.size() / 2;
    std::vector<std::int16_t> samples(count);
    std::memcpy(samples.data(), decoded.out.data(), count * 2);
    double start = StreamStart(path, "a:0");
    std::vector<double> times;
    std::size_t quiet = kRate; // the file's start counts as after a pause
    for (std::size_t i = 0; i < count; ++i) {
        if (std::abs(static_cast<int>(samples[i])) > 6000) {
            if (quiet >= kRate / 2)
                times.push_back(start + static_cast<double>(i) / kRate);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return times;
}

} // namespace

TEST(EvcOutputMatch, EveryTypeHasThePlainCommandsStreamsAndTheSamePictures) {
    TempFolder folder;
    std::string input = folder / "source.avi";
    MakeClip(input, 20, "640x480", {"-c:v", "mpeg4", "-q:v", "3", "-c:a", "libmp3lame"});
    for (const OutputType& type : kTypes) {
        for (const auto& range : {kRanges[0], kRanges[1]}) {
            SCOPED_TRACE(std::string(type.extension) + ", " + RangeName(range));
            std::string ours = folder / (std::string("evc") + type.extension);
            std::string plain = folder / (std::string("plain") + type.extension);
            ProcessResult run = Evc(input, type, range, ours);
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            // The plain command: the start before the input, the length after it.
            std::vector<std::string> before, options = type.ffmpegOptions;
            if (!range.empty()) {
                before = {range[0], range[1]};
                options.insert(options.end(), {range[2], range[3]});
            }
            ProcessResult made = Ffmpeg(before, input, options, plain);
            ASSERT_EQ(made.exitStatus, 0) << made.err;

            MediaFacts a = Probe(ours), b = Probe(plain);
            EXPECT_EQ(a.formatName, b.formatName);
            EXPECT_EQ(a.majorBrand, b.majorBrand);
            ASSERT_EQ(a.streams.size(), b.streams.size());
            for (std::size_t i = 0; i < a.streams.size(); ++i) {
                EXPECT_EQ(a.streams[i].type, b.streams[i].type);
                EXPECT_EQ(a.streams[i].codec, b.streams[i].codec);
                EXPECT_EQ(a.streams[i].width, b.streams[i].width);
                EXPECT_EQ(a.streams[i].height, b.streams[i].height);
                EXPECT_NEAR(a.streams[i].frameRate, b.streams[i].frameRate, 0.01);
                EXPECT_EQ(a.streams[i].channels, b.streams[i].channels);
                EXPECT_EQ(a.streams[i].sampleRate, b.streams[i].sampleRate);
            }
            // The plain command's video ends two frames late (see below), up to 2/15 s.
            EXPECT_NEAR(a.length, b.length, type.video ? 0.1 + 2.0 / 15.0 : 0.1);
            EXPECT_NEAR(MeanVolumeDb(ours), MeanVolumeDb(plain), 0.5);
            if (type.video) {
                // The plain command's frames sit two frames late: the fair reference is one
                // ffmpeg run with the rate changed before the scale.
                std::string reference = folder / (std::string("reference") + type.extension);
                ProcessResult ref = Ffmpeg(before, input, RateBeforeScale(options), reference);
                ASSERT_EQ(ref.exitStatus, 0) << ref.err;
                EXPECT_NEAR(a.length, Probe(reference).length, 0.1);
                EXPECT_GE(Ssim(ours, reference), 0.98);
            }
        }
    }
}

TEST(EvcOutputMatch, EveryFlashComesWithItsBeepWholeAndInEveryCut) {
    TempFolder folder;
    std::string input = folder / "flash.avi";
    MakeFlashAndBeep(input, 20);
    for (const OutputType& type : kTypes) {
        if (!type.video)
            continue;
        for (const auto& range : kRanges) {
            SCOPED_TRACE(std::string(type.extension) + ", " + RangeName(range));
            std::string output = folder / (std::string("out") + type.extension);
            ProcessResult run = Evc(input, type, range, output);
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            std::vector<double> flashes = FlashTimes(output);
            std::vector<double> beeps = BeepTimes(output);
            double length = range.empty() ? 20.0 : std::atof(range[3].c_str());
            // One every 2 s; a cut from an odd second starts between two.
            EXPECT_GE(flashes.size(), static_cast<std::size_t>(length / 2.0));
            EXPECT_EQ(flashes.size(), beeps.size());
            for (double flash : flashes) {
                double nearest = 1e9;
                for (double beep : beeps)
                    nearest = std::abs(beep - flash) < std::abs(nearest) ? beep - flash : nearest;
                EXPECT_LE(std::abs(nearest), 0.020) << "flash at " << flash;
            }
        }
    }
}
