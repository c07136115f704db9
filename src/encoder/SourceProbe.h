#pragma once
// What evc needs to know of a source before it converts it: its length, which bounds the
// output and tells a short result, and which kinds of streams it has.

#include <optional>
#include <string>
#include <string_view>

namespace clavenor {

struct SourceFacts {
    std::optional<double> lengthSeconds; // the container's length, when it states one
    bool hasVideo = false;               // a video stream that is not a cover picture
    bool hasAudio = false;
};

// Reads ffprobe's "-show_entries format=duration:stream=codec_type:stream_disposition=
// attached_pic -of default=noprint_wrappers=1" text.
SourceFacts ParseProbeOutput(std::string_view text);

// Runs the ffprobe beside ffmpeg on path; nothing when there is no ffprobe or it fails (a
// missing source is then reported by ffmpeg itself, in its own words).
std::optional<SourceFacts> ProbeSource(const std::string& ffmpeg, const std::string& path);

// "01:02:03.5" -> 3723.5; nothing for another shape.
std::optional<double> ClockTextToSeconds(std::string_view text);

} // namespace clavenor
