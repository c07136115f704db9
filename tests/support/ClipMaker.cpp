/*
 * Writes test video files by running ffmpeg on lavfi sources: a test pattern with an optional 440
 * Hz tone, or a frame that is red on top and blue below. ContainerFor turns the file's extension
 * into codec and format options, plus any size or frame rate the codec needs, and MakeClip merges
 * them with the requested TClip, letting the container's values win. Both functions throw
 * runtime_error with ffmpeg's error output when it exits non-zero.
 */
#include "support/ClipMaker.h"

#include "support/RunProgram.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace clavenor_test {

namespace {

// Output options for one extension; a zero or null field leaves the TClip's value in use.
struct TContainer {
    std::vector<std::string> Video; // codec and format options
    std::vector<std::string> Audio; // codec options for the tone; empty: none here
    const char* Size = nullptr;     // a size the codec insists on
    int FrameRate = 0;              // a rate the codec insists on
};

// The extension is compared exactly, dot and case included, so ".AVI" or an unknown extension
// falls through to the last line and is written as MP4.
TContainer ContainerFor(const std::string& extension) {
    const std::vector<std::string> pcm = {"-c:a", "pcm_s16le"};
    const std::vector<std::string> aac = {"-c:a", "aac"};
    if (extension == ".3g2" || extension == ".3gp")
        return {{"-c:v", "h263"}, aac, "128x96", 0};
    if (extension == ".vob")
        return {{"-c:v", "mpeg2video", "-f", "vob"}, {"-c:a", "mp2"}, nullptr, 25};
    if (extension == ".mpg" || extension == ".mpeg")
        return {{"-c:v", "mpeg1video", "-f", "mpeg"}, {"-c:a", "mp2"}, nullptr, 25};
    // These entries have no audio codec, so asking them for sound makes MakeClip throw.
    if (extension == ".rm" || extension == ".rmvb")
        return {{"-c:v", "rv10", "-f", "rm"}, {}, nullptr, 0};
    if (extension == ".wmv" || extension == ".asf")
        return {{"-c:v", "wmv2", "-f", "asf"}, {"-c:a", "wmav2"}, nullptr, 0};
    if (extension == ".flv")
        return {{"-c:v", "flv"}, {}, nullptr, 0};
    if (extension == ".mkv")
        return {{"-c:v", "mpeg4", "-f", "matroska"}, pcm, nullptr, 0};
    if (extension == ".avi" || extension == ".mov")
        return {{"-c:v", "mpeg4"}, pcm, nullptr, 0};
    if (extension == ".mp4" || extension == ".m4v")
        return {{"-c:v", "mpeg4"}, aac, nullptr, 0};
    return {{"-c:v", "mpeg4", "-f", "mp4"}, aac, nullptr, 0};
}

} // namespace

void MakeClip(const std::string& path, const TClip& clip) {
    const TContainer container = ContainerFor(std::filesystem::path(path).extension().string());
    const std::string seconds = std::to_string(clip.Seconds);
    // For example, a .3gp clip asked for at 320x240 is still written at 128x96.
    const std::string size = container.Size ? container.Size : clip.Size;
    const int rate = container.FrameRate ? container.FrameRate : clip.FrameRate;
    // -nostdin keeps ffmpeg off the terminal, -v error limits what it prints (captured in said) to
    // errors, and -y overwrites an existing file.
    std::vector<std::string> arguments = {"ffmpeg",
                                          "-nostdin",
                                          "-v",
                                          "error",
                                          "-y",
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "testsrc=size=" + size + ":rate=" + std::to_string(rate) +
                                              ":duration=" + seconds};
    if (clip.SampleRate > 0) {
        if (container.Audio.empty())
            throw std::invalid_argument("MakeClip has no sound codec for " + path);
        // A second lavfi input supplies the tone, lasting as long as the picture.
        arguments.insert(arguments.end(),
                         {"-f", "lavfi", "-i",
                          "sine=frequency=440:sample_rate=" + std::to_string(clip.SampleRate) +
                              ":duration=" + seconds});
        arguments.insert(arguments.end(), container.Audio.begin(), container.Audio.end());
    }
    arguments.insert(arguments.end(), container.Video.begin(), container.Video.end());
    if (clip.VideoQuality > 0)
        arguments.insert(arguments.end(), {"-q:v", std::to_string(clip.VideoQuality)});
    // The path goes last, because ffmpeg applies output options to the output file that follows
    // them.
    arguments.push_back(path);
    std::string said;
    if (RunProgram(arguments, &said) != 0)
        throw std::runtime_error("ffmpeg could not write " + path + ": " + said);
}

void MakeRedOverBlueClip(const std::string& path, int width, int height, int seconds) {
    // The blue box starts halfway down and is half the height tall; for a height of 48 it covers
    // rows 24 to 47. For an odd height such as 49 it covers rows 24 to 47, so the last row stays
    // red.
    const std::string w = std::to_string(width), h = std::to_string(height / 2);
    std::string said;
    const int code = RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                 "color=c=red:s=" + w + "x" + std::to_string(height) +
                                     ":r=10:d=" + std::to_string(seconds) + ",drawbox=x=0:y=" + h +
                                     ":w=" + w + ":h=" + h + ":color=blue:t=fill",
                                 "-c:v", "mpeg4", "-q:v", "2", path},
                                &said);
    if (code != 0)
        throw std::runtime_error("ffmpeg could not make " + path + ": " + said);
}

} // namespace clavenor_test
