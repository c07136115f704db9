/*
 * Tests how ffmpeg's -progress output becomes evc's legacy progress lines. ProgressBlockReader
 * gathers key=value lines into one block per progress= line, and ProgressFigures hold a block's
 * numbers. FormatProgressLine renders those numbers in the old fixed-width shape ending in a
 * carriage return. ProgressPrinter limits how often lines are printed and keeps the shown time
 * from going back. The lines are read back with the same ProgressSeconds helper used on the
 * program's real output, to check that the whole seconds sit in the field that is read.
 */
#include "encoder/ProgressReport.h"

#include "EncoderTestSupport.h"

#include <gtest/gtest.h>

using namespace clavenor;
using namespace std::chrono_literals;

namespace {

// Two blocks as ffmpeg 5.1 writes them for an MP4 output.
const std::string kVideoBlocks = "frame=1\nfps=0.00\nstream_0_0_q=4.6\nbitrate=5415.4kbits/s\n"
                                 "total_size=44\nout_time_us=65\nout_time_ms=65\n"
                                 "out_time=00:00:00.000065\ndup_frames=0\ndrop_frames=0\n"
                                 "speed=0.0117x\nprogress=continue\n"
                                 "frame=30\nfps=0.00\nstream_0_0_q=2.0\nstream_0_1_q=-1.0\n"
                                 "bitrate= 398.7kbits/s\ntotal_size=100665\n"
                                 "out_time_us=2020023\nout_time_ms=2020023\n"
                                 "out_time=00:00:02.020023\ndup_frames=0\ndrop_frames=17\n"
                                 "speed=  21x\nprogress=end\n";

} // namespace

TEST(ProgressReport, BlocksAreReadWhereverThePiecesEnd) {
    // Every split point, including an empty first or last piece, must give the same two blocks, so
    // a partial line has to be kept across Feed calls.
    for (std::size_t cut = 0; cut <= kVideoBlocks.size(); ++cut) {
        ProgressBlockReader reader;
        auto blocks = reader.Feed(std::string_view(kVideoBlocks).substr(0, cut));
        auto rest = reader.Feed(std::string_view(kVideoBlocks).substr(cut));
        blocks.insert(blocks.end(), rest.begin(), rest.end());
        ASSERT_EQ(blocks.size(), 2u) << "cut at " << cut;
        EXPECT_EQ(blocks[0].frame, 1);
        EXPECT_DOUBLE_EQ(blocks[0].quality, 4.6);
        EXPECT_EQ(blocks[0].outTimeMicroseconds, 65);
        EXPECT_FALSE(blocks[0].last);
        EXPECT_EQ(blocks[1].frame, 30);
        EXPECT_DOUBLE_EQ(blocks[1].quality, 2.0); // the first stream's q
        EXPECT_EQ(blocks[1].totalBytes, 100665);
        EXPECT_EQ(blocks[1].outTimeMicroseconds, 2020023);
        EXPECT_TRUE(blocks[1].last);
    }
}

TEST(ProgressReport, UnknownFiguresStayUnknown) {
    ProgressBlockReader reader;
    auto blocks = reader.Feed("bitrate=N/A\ntotal_size=N/A\nout_time_us=N/A\nout_time_ms=N/A\n"
                              "out_time=N/A\nprogress=continue\n"
                              // out_time_ms holds microseconds too
                              "out_time_ms=1500000\nprogress=continue\n"
                              // an ffmpeg that writes only the clock form
                              "out_time=-00:00:00.023220\nprogress=continue\n"
                              "out_time=01:02:03.500000\nprogress=end\n");
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_FALSE(blocks[0].outTimeMicroseconds);
    EXPECT_EQ(blocks[0].totalBytes, 0);
    EXPECT_EQ(blocks[1].outTimeMicroseconds, 1500000);
    // A negative clock gives a negative time (-0.023220 s is -23220 microseconds), and 01:02:03.5
    // is 3723.5 s, which is 3723500000 microseconds.
    EXPECT_EQ(blocks[2].outTimeMicroseconds, -23220);
    EXPECT_EQ(blocks[3].outTimeMicroseconds, 3723500000);
}

TEST(ProgressReport, LinesHaveTheLegacyShapeAndTimeField) {
    ProgressFigures f;
    f.frame = 30;
    f.quality = 2.0;
    f.totalBytes = 100665;
    // The size is total bytes over 1024, rounded: 100665 gives 98kB. The bitrate comes from size
    // and time in thousands of bits: 100665*8/2.020023/1000 is about 398.7.
    EXPECT_EQ(FormatProgressLine(f, 2.020023, true),
              "frame=   30 q=2.0 size=      98kB time=2.02 bitrate= 398.7kbits/s\r");
    EXPECT_EQ(FormatProgressLine(f, 2.020023, false),
              "size=      98kB time=2.02 bitrate= 398.7kbits/s\r");
    // An unknown time prints as 10000000000.00 and the bitrate as 0.0.
    EXPECT_EQ(FormatProgressLine(f, std::nullopt, true),
              "frame=   30 q=2.0 size=      98kB time=10000000000.00 bitrate=   0.0kbits/s\r");
    EXPECT_EQ(FormatProgressLine(ProgressFigures{}, std::nullopt, false),
              "size=       0kB time=10000000000.00 bitrate=   0.0kbits/s\r");

    // Clavenor's reading: whole seconds in field 4 (video) or field 2 (audio only).
    for (double t : {0.0, 0.5, 59.99, 3599.5, 123456.78}) {
        for (bool video : {true, false}) {
            auto seconds = test::ProgressSeconds(FormatProgressLine(f, t, video), video);
            ASSERT_EQ(seconds.size(), 1u) << t;
            EXPECT_EQ(seconds[0], static_cast<long long>(t + 0.005)) << t;
        }
    }
    // The placeholder time yields no seconds at all.
    EXPECT_TRUE(test::ProgressSeconds(FormatProgressLine(f, std::nullopt, true), true).empty());
}

// Figures that no sound ffmpeg writes, as damaged output may: a clock whose hours overflow
// 64 bits or whose seconds read as "nan" or "inf" is an unknown time, and a huge q still
// leaves the time in the line.
TEST(ProgressReport, DamagedFiguresLeaveTheTimeUnknownOrWhole) {
    // 2600000000 hours is 9.36e18 microseconds, beyond int64's 9.22e18. The other clocks are
    // either too large for the count or not finite.
    const char* unknown[] = {"99999999999999999:00:00.0", "00:00:1e300", "-00:00:inf", "00:00:nan",
                             "2600000000:00:00"};
    for (const char* clock : unknown) {
        ProgressBlockReader reader;
        auto blocks = reader.Feed("out_time=" + std::string(clock) + "\nprogress=continue\n");
        ASSERT_EQ(blocks.size(), 1u) << clock;
        EXPECT_FALSE(blocks[0].outTimeMicroseconds) << clock;
    }
    ProgressBlockReader reader;
    auto blocks = reader.Feed("out_time=2000000000:00:00\nprogress=continue\n");
    ASSERT_EQ(blocks.size(), 1u);
    // 2000000000 hours is 7.2e18 microseconds, which still fits, so it is kept.
    EXPECT_EQ(blocks[0].outTimeMicroseconds, 7200000000000000000);

    ProgressFigures f;
    f.quality = 1e300;
    const std::string line = FormatProgressLine(f, 5.0, true);
    EXPECT_TRUE(line.ends_with(" time=5.00 bitrate=   0.0kbits/s\r")) << line;
    EXPECT_EQ(test::ProgressSeconds(line, true), std::vector<long long>{5});
}

TEST(ProgressReport, AtMostOneLineEveryHalfSecondWithATimeThatNeverGoesBack) {
    // false selects audio-only lines, as the expected text shows.
    ProgressPrinter printer(false);
    // The time is passed in on each call, so the test steps a clock from a zero time point instead
    // of waiting.
    ProgressPrinter::Clock::time_point t0{};
    auto at = [](std::optional<std::int64_t> us) {
        ProgressFigures f;
        f.outTimeMicroseconds = us;
        return f;
    };
    EXPECT_FALSE(printer.PrintedAny());
    // The first block is printed at once, even with no known time.
    EXPECT_EQ(printer.Take(at(std::nullopt), t0),
              "size=       0kB time=10000000000.00 bitrate=   0.0kbits/s\r");
    EXPECT_TRUE(printer.PrintedAny());
    EXPECT_EQ(printer.Take(at(1'000'000), t0 + 250ms), ""); // too soon
    EXPECT_EQ(printer.Take(at(-20'000), t0 + 499ms), "");   // too soon
    // Exactly 500 ms after the last print is soon enough to print again.
    EXPECT_EQ(printer.Take(at(2'000'000), t0 + 500ms),
              "size=       0kB time=2.00 bitrate=   0.0kbits/s\r");
    // ffmpeg's time may dip (another stream lags) or be lost: the largest one stays shown
    EXPECT_EQ(printer.Take(at(1'500'000), t0 + 1000ms),
              "size=       0kB time=2.00 bitrate=   0.0kbits/s\r");
    EXPECT_EQ(printer.Take(at(std::nullopt), t0 + 1500ms),
              "size=       0kB time=2.00 bitrate=   0.0kbits/s\r");
    // a larger time seen while too soon is not lost
    EXPECT_EQ(printer.Take(at(3'000'000), t0 + 1600ms), "");
    // The 3.00 held back at 1600 ms is shown, even though this block says 2.9.
    EXPECT_EQ(printer.Take(at(2'900'000), t0 + 2000ms),
              "size=       0kB time=3.00 bitrate=   0.0kbits/s\r");
}

TEST(ProgressReport, TheClosingBlockIsPrintedHoweverSoonItComes) {
    ProgressPrinter printer(false);
    ProgressPrinter::Clock::time_point t0{};
    ProgressFigures first;
    first.outTimeMicroseconds = 0;
    EXPECT_NE(printer.Take(first, t0), "");
    ProgressFigures closing;
    closing.outTimeMicroseconds = 60'000'000;
    closing.totalBytes = 960'000;
    closing.last = true;
    // 960000/1024 = 937.5 rounds to 938kB, and 960000*8 bits over 60 s is 128.0 kbits/s, all
    // printed 10 ms after the first line.
    EXPECT_EQ(printer.Take(closing, t0 + 10ms),
              "size=     938kB time=60.00 bitrate= 128.0kbits/s\r");
}
