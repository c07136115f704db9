// The reason a failed row shows: the encoder's last error line, read from the pieces of output
// the runner delivered, with the lines around it that explain nothing left out.

#include "engine/EncoderErrorLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace clavenor;

namespace {

// Feeds the pieces in order to one new reader, as the runner would deliver them, so no case sees
// what was left over from another.
std::string ReasonOf(const std::vector<std::string>& pieces) {
    TEncoderErrorLine reader;
    for (const std::string& piece : pieces)
        reader.Take(piece);
    return reader.Reason();
}

TEST(EncoderErrorLine, TheLastLineThatTellsWhyIsTheReason) {
    struct Case {
        const char* What;
        std::vector<std::string> Pieces;
        std::string Reason;
    };
    // The progress line ends in CR, not LF; the cases show that such lines never become a reason,
    // even when they come after an error.
    const std::string progress =
        "frame=   25 q=4.0 size=     120kB time=1.00 bitrate= 983.0kbits/s\r";
    // The cases show these rules: a leading "evc: " or "revc: " and an "[... @ ...] " context are
    // cut off, and a last line with no end still counts. Lines that explain nothing ("Conversion
    // failed!", a hint, "Error initializing ...") keep the reason before them. One known line is
    // given in plain words, with the encoder's own words in brackets.
    const Case cases[] = {
        {"a run that printed only progress", {progress, progress}, ""},
        {"nothing at all", {}, ""},
        {"evc's own words, its name left out",
         {progress, "\nevc: /out/b.mp3: Permission denied\n"},
         "/out/b.mp3: Permission denied"},
        {"ffmpeg's line after the progress, no line end",
         {progress, "./clip.avi: No such file or directory"},
         "./clip.avi: No such file or directory"},
        {"a line in plain words, ffmpeg's after it",
         {"Output file #0 does not contain any stream\n"},
         "the source has no stream this output type can take (Output file #0 does not contain "
         "any stream)"},
        {"ffmpeg's context in front left out",
         {"[mp4 @ 0x55d0c1a2b3c0] Could not write header: No space left on device\n"},
         "Could not write header: No space left on device"},
        {"the line after the reason that carries none",
         {"Could not write header for output file #0 (incorrect codec parameters ?): No space "
          "left on device\nError initializing output stream 0:0 -- \n"},
         "Could not write header for output file #0 (incorrect codec parameters ?): No space left "
         "on device"},
        {"ffmpeg's hint after the reason",
         {"Stream map '0:a' matches no streams.\r\nTo ignore this, add a trailing '?' to the "
          "map.\r\n"},
         "Stream map '0:a' matches no streams."},
        {"\"Conversion failed!\" after the reason",
         {"Error while opening encoder for output stream #0:0\nConversion failed!\n"},
         "Error while opening encoder for output stream #0:0"},
        {"a line cut between two pieces is joined",
         {progress + "\n./clip.avi: Invalid data fou", "nd when processing input\n"},
         "./clip.avi: Invalid data found when processing input"},
        {"a later error line wins",
         {"first: Permission denied\n", "second: Disk quota exceeded\n"},
         "second: Disk quota exceeded"},
        {"progress after the error keeps the error",
         {"evc: ffmpeg not found\n", progress},
         "ffmpeg not found"},
        {"revc's name left out too",
         {"revc: the script names no file\n"},
         "the script names no file"},
    };
    // The failing case's description is printed with the mismatch, so a single loop can show which
    // row broke.
    for (const Case& c : cases)
        EXPECT_EQ(ReasonOf(c.Pieces), c.Reason) << c.What;
}

TEST(EncoderErrorLine, AReasonIsOneShortLine) {
    const std::string longLine(1000, 'x');
    const std::string reason = ReasonOf({longLine + "\n"});
    // A 1000-character line is cut to kMaxLength characters with "..." added, and the result has
    // no line break.
    EXPECT_EQ(reason, std::string(TEncoderErrorLine::kMaxLength, 'x') + "...");
    EXPECT_EQ(reason.find('\n'), std::string::npos);
}

TEST(EncoderErrorLine, ClearForgetsTheLastRun) {
    TEncoderErrorLine reader;
    // This leaves "half a li" waiting for its end, so the later "ne\n" would otherwise be joined
    // to it.
    reader.Take("evc: /out/a.mp4: Permission denied\nhalf a li");
    reader.Clear();
    EXPECT_EQ(reader.Reason(), "");
    // After Clear only "ne" remains, which proves that Clear dropped both the stored reason and
    // the unfinished half line.
    reader.Take("ne\n");
    EXPECT_EQ(reader.Reason(), "ne") << "the half line of the run before is gone";
}

} // namespace
