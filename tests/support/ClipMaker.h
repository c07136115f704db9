#pragma once
// Media files made with the system's ffmpeg at test time (test pattern and tone from lavfi),
// in the test's own folder; none is ever committed.

#include <string>

namespace clavenor_test {

struct TClip {
    double Seconds = 1.0;
    std::string Size = "64x48"; // the container may need another (3GP: 128x96)
    int FrameRate = 10;         // the container may need another (MPEG program streams: 25)
    int SampleRate = 0;         // a 440 Hz tone at this rate; 0: no sound
    int VideoQuality = 0;       // ffmpeg's -q:v (1 best, 31 smallest); 0: ffmpeg's choice
};

// Writes a test-pattern clip to path; the container and codecs follow the extension (.mp4,
// .mov, .m4v, .avi, .mkv, .3gp, .3g2, .vob, .mpg, .mpeg, .rm, .rmvb, .wmv, .asf, .flv; other
// extensions get MP4). Throws when ffmpeg fails, or when sound is asked for a container that
// has no sound codec here.
void MakeClip(const std::string& path, const TClip& clip);

// A silent clip of the given length with the defaults above.
inline void MakeClip(const std::string& path, double seconds) {
    TClip clip;
    clip.Seconds = seconds;
    MakeClip(path, clip);
}

// A silent MPEG-4 clip of width x height whose upper half is red and lower half blue, for
// telling a picture shown upside down. Throws when ffmpeg fails.
void MakeRedOverBlueClip(const std::string& path, int width, int height, int seconds);

} // namespace clavenor_test
