/*
 * Finds a source's length and which kinds of streams it holds by running the ffprobe in ffmpeg's
 * folder and reading its key=value text. ProbeSource spawns ffprobe with the pipe's write end
 * handed to it, reads the output to its end, reaps the child, and hands the text to
 * ParseProbeOutput only after a clean zero exit. ParseProbeOutput pairs each stream's codec_type
 * with the attached_pic flag that follows it. ClockTextToSeconds turns an "h:m:s" text into
 * seconds.
 */
#include "encoder/SourceProbe.h"

#include "encoder/ChildProcess.h"
#include "encoder/FfmpegCommand.h"
#include "foundation/Spawn.h"
#include "foundation/UniqueFd.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace clavenor {

SourceFacts ParseProbeOutput(std::string_view text) {
    SourceFacts facts;
    std::istringstream lines{std::string(text)};
    std::string line;
    // The entries come stream by stream: codec_type first, then the disposition's flag.
    std::string pendingType;
    // settle records the pending stream's kind and then clears it. It runs when the next
    // codec_type begins, at the disposition flag and after the last line, so a stream with no flag
    // line is still counted, and a second call for the same stream finds nothing left to record.
    auto settle = [&] {
        if (pendingType == "video")
            facts.hasVideo = true;
        else if (pendingType == "audio")
            facts.hasAudio = true;
        pendingType.clear();
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (key == "codec_type") {
            settle();
            pendingType = value;
        } else if (key == "DISPOSITION:attached_pic") {
            if (value == "1")
                pendingType.clear(); // a cover picture is no video to convert
            settle();
        } else if (key == "duration") {
            char* end = nullptr;
            double seconds = std::strtod(value.c_str(), &end);
            // Only a whole, finite, positive number is taken: text that strtod cannot read, "0"
            // and "inf" all leave the length unset.
            if (end != value.c_str() && *end == '\0' && std::isfinite(seconds) && seconds > 0.0)
                facts.lengthSeconds = seconds;
        }
    }
    settle();
    return facts;
}

std::optional<SourceFacts> ProbeSource(const std::string& ffmpeg, const std::string& path) {
    // With no '/' in ffmpeg, rfind gives npos, and npos + 1 wraps to 0, so a bare name yields
    // plain "ffprobe".
    std::string ffprobe = ffmpeg.substr(0, ffmpeg.rfind('/') + 1) + "ffprobe";
    if (!IsExecutableRegularFile(ffprobe))
        return std::nullopt;
    TPipe out = OpenPipe();
    TSpawnResult child =
        SpawnChild(ChildRequest(ffprobe,
                                {"-v", "quiet", "-show_entries",
                                 "format=duration:stream=codec_type:stream_disposition="
                                 "attached_pic",
                                 "-of", "default=noprint_wrappers=1", AsPlainFilePath(path)},
                                out.Write.Get()));
    // The parent's copy of the write end is closed before reading, so that ReadAll sees
    // end-of-file once the child exits. It is closed also when the spawn failed.
    out.Write.Reset();
    if (!child)
        return std::nullopt;
    std::string text;
    ReadAll(out.Read.Get(), text);
    int status = 0;
    while (::waitpid(child.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return ParseProbeOutput(text);
}

std::optional<double> ClockTextToSeconds(std::string_view text) {
    std::size_t first = text.find(':');
    std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    std::string h(text.substr(0, first));
    std::string m(text.substr(first + 1, second - first - 1));
    std::string s(text.substr(second + 1));
    // atof reads a leading number and gives 0 where there is none. For "01:02:03.5" this is 3600 +
    // 120 + 3.5 = 3723.5.
    return std::atof(h.c_str()) * 3600.0 + std::atof(m.c_str()) * 60.0 + std::atof(s.c_str());
}

} // namespace clavenor
