#pragma once
// What ffprobe reads of a media file, for tests that check what a conversion wrote.

#include <map>
#include <string>

namespace clavenor_test {

struct TMediaFacts {
    // "format.<key>" (format_name, duration) and "<type>.<key>" (codec_type, codec_name,
    // width, height, r_frame_rate, sample_rate, channels) of the first stream of each type
    // ("video", "audio"), as ffprobe prints them.
    std::map<std::string, std::string> Values;

    // The value, or "" when ffprobe did not print it.
    std::string operator[](const std::string& key) const;
    // ffprobe could read the file as media.
    bool Opened() const { return Values.count("format.format_name") != 0; }
    bool Has(const std::string& type) const { return Values.count(type + ".codec_type") != 0; }
    // The length in seconds; -1 when unknown.
    double Seconds() const;
    // A stream's average frame rate in frames per second ("25/1", "30000/1001"); 0 unknown.
    double FrameRate(const std::string& type = "video") const;
};

// Runs ffprobe on path. Facts of a file that cannot be read are empty.
TMediaFacts ProbeMedia(const std::string& path);

} // namespace clavenor_test
